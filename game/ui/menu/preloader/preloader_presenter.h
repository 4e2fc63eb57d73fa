// The screen of the game's start: one line that says what is being loaded.
#pragma once

#include "game/data/root_data_context.h"
#include "game/presentation/audio/background_audion_manager.h"
#include "game/settings/local/language_manager.h"
#include "game/ui/screen.h"

namespace GameLayer::UserInterface::Panels::Preloader {

// Puts a part of the player's data and its loading step into words.
class PreloaderStatusInfoProvider final : public Engine::Tracked {
public:
    explicit PreloaderStatusInfoProvider(GameCore::LanguageSystem::ILanguageManager& languageManager)
        : _languageManager(languageManager) {}

    // No status is stored, so a listener that subscribes later sees nothing until the next push.
    void PushStatus(const std::string& contextKey, GameCore::DataContexts::StatusStep statusStep);

    // The part's text, then the step's.
    Engine::Event<const std::string&, const std::string&> OnPreloaderStatusChanged;

private:
    // Gives back a text in every case; the warning is the start of the log line, and the key is
    // appended to it.
    std::string Localize(const std::string& key, const char* warning) const;

    GameCore::LanguageSystem::ILanguageManager& _languageManager;
};

// Gets its provider through UseModel rather than the constructor, and shows whatever that provider
// reports until it is closed.
class PreloaderPresenter final : public PresenterBase, public IModelContract<PreloaderStatusInfoProvider*> {
public:
    // A localization key, pushed with the Process step as the first message.
    static constexpr const char* NetworkKey = "DATA_CONTEXT/NETWORK_NAME";

    PreloaderPresenter(DataContexts::DataContext& dataContext, IUiLoaderManager& loader,
                       IBlurBackSimpleController& simpleBlur, IBlurBackLongController& longBlur,
                       AudioSystem::BackgroundAudionManager& music)
        : _dataContext(dataContext), _loader(loader), _simpleBlur(simpleBlur), _longBlur(longBlur), _music(music) {}

    std::string ViewKey() const override { return "preloader_view"; }
    void UseModel(PreloaderStatusInfoProvider* const& provider) override;

private:
    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    void OnHide(Engine::Callback<> onHidden) override;
    void OnClose() override;

    // Checks the music once a frame, then calls ExecuteView; its handle is kept in _waiting so
    // that OnHide can end it early.
    Engine::Routine WaitForSound();
    void ExecuteView();
    void OnPreloaderStatusChanged(const std::string& part, const std::string& step);

    // Asked once, when the entrance starts, whether the animation can be skipped.
    DataContexts::DataContext& _dataContext;
    IUiLoaderManager& _loader;
    IBlurBackSimpleController& _simpleBlur;
    IBlurBackLongController& _longBlur;
    AudioSystem::BackgroundAudionManager& _music;

    // Null until UseModel runs, hence the test in OnClose.
    Engine::Ref<PreloaderStatusInfoProvider> _provider;
    Rx::ReactiveProperty<std::string> _message;
    // True skips the animation.
    Rx::ReactiveCommand<bool> _show, _hide;
    // Replaced on each show and disposed on each hide.
    Engine::RoutineHandle _waiting;
};

}
