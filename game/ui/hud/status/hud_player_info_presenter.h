// The local avatar's health and shields, and the wait until its shields come back. The panel is opened hidden, and
// shows itself once it has both values.
#pragma once

#include "game/ecs/entities/values/dynamic_value_manager_base.h"
#include "game/ui/hud/hud_screen.h"

namespace GameLayer::GameEntities {
namespace HealthManagement {
class HealthManager;
}
namespace ShieldsManagement {
class ShieldsManager;
}
}

namespace GameLayer::UserInterface::Panels::GameHud {

class HudPlayerInfoPresenter final : public PresenterBase {
public:
    HudPlayerInfoPresenter(IGameManager& gameManager, IUserEntitiesManager& userEntitiesManager,
                           GameEntities::HealthManagement::HealthManager& healthManager,
                           GameEntities::ShieldsManagement::ShieldsManager& shieldsManager,
                           IDamageEventsProvider& damageEvents, IAudioPlayerProvider& audioPlayer,
                           INetworkTimeManager& timeManager);

    std::string ViewKey() const override { return "player_info_hud"; }

private:
    using ValueManager = GameCore::Entities::DynamicValues::DynamicValueManagerBase<GameEntity>;

    // The view runs the value on by itself, at the rate.
    struct Gauge {
        ValueManager& Manager;
        Rx::ReactiveProperty<float> Value{}, Max{}, Delta{};
        bool Received = false;
    };

    void OnInit() override;
    void OnClose() override;

    void SubscribeToLocalAvatar(GameEntity* avatar);
    void OnResetAvatar(GameEntity* avatar);
    void OnDataChanged(GameEntity& entity, ValueManager& valueManager, float time);
    void Apply(Gauge& gauge, GameEntity& entity);
    void CheckCooldown();
    void EndCooldown();
    void OnHandledDamage(GameEntity& source, GameEntity& target, const ApplyDamageInfo& applyDamage);

    IGameManager& _gameManager;
    IUserEntitiesManager& _userEntitiesManager;
    IDamageEventsProvider& _damageEvents;
    INetworkTimeManager& _timeManager;

    Gauge _health, _shield;
    // The cooldown's indicator runs from 0 to 1, at this speed.
    Rx::ReactiveProperty<float> _shieldRestoreProperty{0};
    Rx::ReactiveProperty<float> _shieldRestoreValueProperty{1};
    bool _hasBrokenShield = false;
    HudSound _shieldBeginRestoreSfx;

    Ecs::Handle<GameEntity> _localAvatar;
    std::vector<Ecs::Handle<GameEntity>> _localAvatars;
    Rx::CompositeDisposable _disposable;
};

}
