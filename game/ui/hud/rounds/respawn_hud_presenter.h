// While the local avatar is dead: the seconds until it comes back, and who killed it. The panel closes itself.
#pragma once

#include "game/ecs/entities/users/i_entities_user_context.h"
#include "game/ui/hud/rounds/match_screen.h"

// Lives in the global namespace; pointers and a template argument need no more than this
// declaration here.
class GameEntity;

namespace GameCore::Entities::LifeCircle {
class IGameDeathRegistryManager;
}

namespace GameLayer::UserInterface::Panels::GameHud {

// Subscriptions live from show to hide, and the same presenter can be shown again. The exact time
// left is kept apart from the rounded value the view sees.
class RespawnHudPresenter final : public PresenterBase {
public:
    using IGameDeathRegistryManager = GameCore::Entities::LifeCircle::IGameDeathRegistryManager;
    using IUserEntitiesManager = GameCore::Entities::Management::IUserEntitiesManager<GameEntity>;

    RespawnHudPresenter(IGameDeathRegistryManager& gameDeathRegistryManager, IUserEntitiesManager& userEntitiesManager,
                        IGameManager& gameManager, ISessionController& sessionController, UiAudioManager& audioManager,
                        ILanguageManager& languageManager);

    std::string ViewKey() const override { return "respawn_hud"; }

private:
    // Localization keys whose texts are used as format patterns, for the killer's name and for the
    // list of assistants.
    static constexpr std::string_view KillingLocalMessageKey = "GAME/KILLING_LOCAL_PLAYER";
    static constexpr std::string_view AssistKillingLocalMessageKey = "GAME/ASSIST_KILLING_LOCAL_PLAYER";

    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    void OnHide(Engine::Callback<> onHidden) override;
    // Clears here as well, so that no subscription survives if the panel is closed without being
    // hidden first.
    void OnClose() override { _disposable.Clear(); }

    void OnUpdate();
    void OnLocalAvatarSpawned(GameEntity* avatar);
    // The round's end closes the panel with force, while the return of the avatar asks without it.
    void OnRoundFinalize() { SafeBack(true); }
    // Does nothing unless the panel's route is showing; force is handed on to the route.
    void SafeBack(bool force);
    void FillDamageMessage();
    std::string BuildKillingMessage(UserId userId) const;
    std::string BuildAssistMessage(const std::vector<UserId>& users) const;
    std::string GetColoredName(UserId userId) const;

    IGameDeathRegistryManager& _gameDeathRegistryManager;
    IUserEntitiesManager& _userEntitiesManager;
    IGameManager& _gameManager;
    ISessionController& _sessionController;
    UiAudioManager& _audioManager;
    ILanguageManager& _languageManager;

    // Receives whole numbers only, although it is a float.
    Rx::ReactiveProperty<float> _respawnTimeProperty{0};
    Rx::ReactiveProperty<std::string> _modeProperty;
    Rx::ReactiveProperty<int> _roundProperty{0};
    Rx::ReactiveProperty<std::string> _damageHistoryProperty;
    // Collects everything OnShow subscribes to, so one Clear ends it all.
    Rx::CompositeDisposable _disposable;
    // The unrounded seconds. Subtracting frame times from the rounded property instead would lose
    // them to rounding.
    float _respawnTime = 0;
};

}
