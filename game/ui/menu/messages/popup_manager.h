// Shows popups with ready texts over the popup blur. There is no queue: a new one opens over those already shown.
#pragma once

#include "game/ui/screen.h"

namespace GameLayer::AudioSystem {
// A declaration is enough here, as the header holds no more than a reference to it; the source
// file includes the full type.
class UiAudioManager;
}

namespace GameLayer::UserInterface::Panels::Messages {

// What one popup shows and calls. It is passed by value through the blur's callback, so it owns
// its strings and callbacks and does not depend on the caller's arguments staying alive.
struct PopupModel {
    std::string HeaderText;
    std::string BodyText;
    bool ShowCloseButton = true;
    // Runs for the close button alone; a footer button runs its own action instead.
    Engine::Callback<> CloseCallback;
    std::vector<PopupButton> Buttons;
};

// The data context of one footer button. Its callback leads back into the presenter that built it,
// which guards against a second answer before the button's real action is run.
class MessageBoxButtonContext final : public Engine::Tracked, public IDataContext {
public:
    MessageBoxButtonContext(std::string label, Engine::Callback<> onClick)
        : _label(std::move(label)), _onClick(std::move(onClick)) {}
    void Bind(BindContext& context) override;

private:
    // Forwards the click as it is; sound, routing and the guard are left to
    // PopupPresenterBase::OnButtonClicked.
    void OnButtonClick() { _onClick(); }

    Rx::ReactiveProperty<std::string> _label;
    Engine::Callback<> _onClick;
};

// Holds all the behaviour of both popup kinds; the derived classes add nothing but the key of
// their view.
class PopupPresenterBase : public PresenterBase, public IModelContract<PopupModel> {
public:
    explicit PopupPresenterBase(AudioSystem::UiAudioManager& audio) : _audio(audio) {}

    bool ShowCloseButton() const { return _showCloseButton.Value(); }
    void UseModel(const PopupModel& model) override;

private:
    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    void OnButtonClicked(const Engine::Callback<>& action);
    void OnCloseClicked();

    AudioSystem::UiAudioManager& _audio;
    Rx::ReactiveProperty<std::string> _header, _message;
    Rx::ReactiveProperty<bool> _showCloseButton{true};
    // Emptied and rebuilt by UseModel, so buttons from an earlier model do not stay beside the new
    // ones.
    Rx::ReactiveCollection<std::shared_ptr<MessageBoxButtonContext>> _footerButtons;
    Engine::Callback<> _closeCallback;
    // A popup is answered once, however often it is clicked while it fades out.
    bool _isAnswered = false;
};

class SimplePopupPresenter final : public PopupPresenterBase {
public:
    explicit SimplePopupPresenter(AudioSystem::UiAudioManager& audio) : PopupPresenterBase(audio) {}
    std::string ViewKey() const override { return "message_box_view"; }
};

class DoublePopupPresenter final : public PopupPresenterBase {
public:
    explicit DoublePopupPresenter(AudioSystem::UiAudioManager& audio) : PopupPresenterBase(audio) {}
    std::string ViewKey() const override { return "message_box_double_view"; }
};

// Opens the popups and keeps the blur in step with the newest of them. The UI manager and the blur
// controller are held by reference and have to outlive it.
class PopupManager final : public Engine::Tracked,
                           public IPopupManager,
                           public Di::IInitializable,
                           public Di::IDisposable {
public:
    PopupManager(IUiManager& uiManager, IBlurBackPopupController& blur) : _uiManager(uiManager), _blur(blur) {}

    void Initialize() override;
    void Dispose() override;
    void ShowPopup(const std::string& headerText, const std::string& bodyText, bool showCloseButton,
                   Engine::Callback<> closeCallback, std::vector<PopupButton> buttonParams) override;

private:
    // Each key is used twice, to register a route in Initialize and to open it in RunPopup, so
    // both uses have to stay on the same constant.
    static constexpr const char* SimpleKey = "message_box_simple";
    static constexpr const char* DoubleKey = "message_box_double";

    // Called from the blur's callback, not directly by ShowPopup.
    void RunPopup(const PopupModel& model);
    void OnActivated();
    void OnDeactivated();

    IUiManager& _uiManager;
    IBlurBackPopupController& _blur;
    // Filled by Initialize; Dispose skips a scene that was not created.
    UiScenePtr _simpleScene, _doubleScene;
    // Only the newest popup is watched.
    Rx::CompositeDisposable _watching;
};

}
