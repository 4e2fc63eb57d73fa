// The two screens about hits: from which side the local avatar takes them, and how much those that it gives are worth.
#pragma once

#include "game/ui/hud/hud_screen.h"

namespace GameLayer::UserInterface::Panels::GameHud {

// Publishes the attacker's offset in the target's own frame: x to its right, y to its front.
class HudPlayerDamagePresenter final : public PresenterBase {
public:
    explicit HudPlayerDamagePresenter(IDamageEventsProvider& damageEvents) : _damageEvents(damageEvents) {}

    std::string ViewKey() const override { return "player_damage_view"; }

private:
    void OnInit() override { Context().Trigger("HitDirection", _hitReactiveCommand); }
    void OnShow(Engine::Callback<> onShowed) override;
    void OnHide(Engine::Callback<> onHidden) override;
    void OnClose() override { _listening.Dispose(); }
    void OnHandleDamage(GameEntity& source, GameEntity& target, const ApplyDamageInfo& applyDamage);

    IDamageEventsProvider& _damageEvents;
    Rx::ReactiveCommand<Engine::Vector2> _hitReactiveCommand;
    Engine::Subscription _listening;
};

// One floating number.
struct DamageViewData {
    std::string Text;
    Engine::Color Color;
    Engine::Vector3 WorldPosition;
    float SizeMtp;
};

// The numbers are this client's own estimate, so that they appear with the hit.
class DamageInfoPresenter final : public PresenterBase {
public:
    explicit DamageInfoPresenter(IDamageEventsProvider& damageEventsManager)
        : _damageEventsManager(damageEventsManager) {}

    std::string ViewKey() const override { return "damage_info_view"; }

private:
    void OnInit() override { Context().Trigger("DamageInfo", _damageCommand); }
    void OnShow(Engine::Callback<> onShowed) override;
    void OnHide(Engine::Callback<> onHidden) override;
    void OnClose() override { _listening.Dispose(); }
    void OnHandleNaiveDamage(GameEntity& avatar, GameEntity& projectile, GameEntity& damaged,
                             const GameCore::DamageManagement::HitData& hit, float damage,
                             const ApplyDamageInfo& naiveDamageInfo);

    IDamageEventsProvider& _damageEventsManager;
    Rx::ReactiveCommand<DamageViewData> _damageCommand;
    Engine::Subscription _listening;
};

}
