// The shells of the options: the menu's with its three tabs, the game tab with its two, and that same game tab as the
// options of a match. A shell owns only its buttons; each tab is a sub-route shown over it.
#pragma once

#include "game/gameplay/modes/sessions/i_game_manager.h"
#include "game/network/room/network_lobby.h"
#include "game/ui/menu/backdrop/composition_controller.h"
#include "game/ui/menu/options/game_option_presenters.h"

namespace GameLayer::UserInterface::Panels::Options {

// It is entered and left behind the door, while the backdrop changes.
class MenuOptionsPresenter final : public PresenterBase {
public:
    MenuOptionsPresenter(IUiDoorManager& uiDoorManager, SceneComposition::ICompositionManager& compositionManager,
                         AudioSystem::UiAudioManager& audioManager,
                         AudioSystem::IAudioMixerProvider& audioMixerProvider,
                         IGameSettingsManager& gameSettingsManager)
        : _uiDoorManager(uiDoorManager),
          _compositionManager(compositionManager),
          _audioManager(audioManager),
          _audioMixerProvider(audioMixerProvider),
          _gameSettingsManager(gameSettingsManager) {}

    std::string ViewKey() const override { return "options_menu_view"; }

private:
    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    void OnHide(Engine::Callback<> onHidden) override;
    void OnClose() override;

    // Each of these three pairs a route key with the colour of its own button; a wrong pair would
    // open one tab and mark another.
    void ToGame() { Select("options_menu_game_view", _gameColorProperty); }
    void ToSound() { Select("options_menu_sound_view", _soundColorProperty); }
    void ToProfile() { Select("options_menu_profile_view", _profileColorProperty); }
    void Select(const std::string& routeKey, const Rx::ReactiveProperty<Engine::Color>& selected);
    // The sound tab switches to the sound-check mixer, so the click has to go to whichever mixer
    // is current or it would not be heard there.
    void Click() { _audioManager.SimpleClick(_audioMixerProvider.CurrentMixerType()); }
    void OnBackClick();

    // "Active" is a button that can still be chosen.
    const Engine::Color _activeColor{0.18f, 0.70f, 0.885f, 1};
    // Marks the tab that is already open.
    const Engine::Color _unActiveColor{0.55f, 0.69f, 0.725f, 1};
    // Select compares the addresses of these, so a new tab needs its property here and in the list
    // there.
    Rx::ReactiveProperty<Engine::Color> _gameColorProperty, _soundColorProperty, _profileColorProperty;
    OptionsTabs _tabs;

    IUiDoorManager& _uiDoorManager;
    SceneComposition::ICompositionManager& _compositionManager;
    AudioSystem::UiAudioManager& _audioManager;
    AudioSystem::IAudioMixerProvider& _audioMixerProvider;
    IGameSettingsManager& _gameSettingsManager;
    // Filled in OnInit, so it must not be used before that.
    Engine::Ref<SceneComposition::ICompositionController> _compositionController;
    // Holds what should last only from OnShow to OnHide. OnClose clears it too, which does nothing
    // if it is already empty.
    Rx::CompositeDisposable _whileShown;
};

// Used in two places: as the game tab inside the menu's shell, and as the base of the options of a
// match.
class MenuOptionsGamePresenter : public PresenterBase {
public:
    explicit MenuOptionsGamePresenter(AudioSystem::UiAudioManager& uiAudioManager) : _uiAudioManager(uiAudioManager) {}

    std::string ViewKey() const override { return "options_menu_game_view"; }

protected:
    // Protected, unlike the other handlers, because GameOptionsPresenter extends it and has to
    // call this version.
    void OnInit() override;

    AudioSystem::UiAudioManager& _uiAudioManager;

private:
    enum class Tab { General, Control };

    void OnShow(Engine::Callback<> onShowed) override;
    void OnHide(Engine::Callback<> onHidden) override;
    // After OnHide this finds no tab and does nothing; it matters when the page closes without
    // having been hidden.
    void OnClose() override { _tabs.Close(); }

    void OnTabClick(Tab tab);
    void Select(Tab tab);

    const Engine::Color _activeColor{0.14f, 0.60f, 0.81f, 1};
    const Engine::Color _unActiveColor{0.55f, 0.69f, 0.725f, 1};
    OptionsTabs _tabs;
    // Each is the opposite of "this tab is open", so exactly one of them is true after Select.
    Rx::ReactiveProperty<bool> _generalInteractionProperty, _controlInteractionProperty;
    Rx::ReactiveProperty<Engine::Color> _generalColorProperty, _controlColorProperty;
};

// It swaps the view key and adds two buttons, so its view has to offer the tab bindings of the
// base as well as "Home" and "Back".
class GameOptionsPresenter final : public MenuOptionsGamePresenter {
public:
    GameOptionsPresenter(GameCore::SessionModes::Game::Interfaces::IGameManager& gameManager,
                         AudioSystem::UiAudioManager& uiAudioManager, IMsgBoxManager& msgBoxManager,
                         GameCore::Network::Interfaces::INetworkLobby& networkLobby)
        : MenuOptionsGamePresenter(uiAudioManager),
          _gameManager(gameManager),
          _networkLobby(networkLobby),
          _msgBoxManager(msgBoxManager) {}

    std::string ViewKey() const override { return "game_options_view"; }

private:
    void OnInit() override;

    void OnHomeClick();
    void LeaveGame();
    // Shared by the back button, the message box and LeaveGame; it does nothing without a route.
    void Back();

    GameCore::SessionModes::Game::Interfaces::IGameManager& _gameManager;
    GameCore::Network::Interfaces::INetworkLobby& _networkLobby;
    IMsgBoxManager& _msgBoxManager;
};

// Its view has no button for the layout editor, which a match has no route to.
class GameOptionsControlPresenter final : public OptionControlPresenter {
public:
    using OptionControlPresenter::OptionControlPresenter;

    // This is the key of the view and not of the route: the Control tab still asks for the route
    // "options_control_view" in a match.
    std::string ViewKey() const override { return "options_game_control_view"; }
};

}
