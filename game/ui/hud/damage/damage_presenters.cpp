/*
 * Turns damage events into values for the hit views. Both presenters subscribe when shown and drop
 * the subscription when hidden or closed, so hits in between are not kept for later. One handler
 * sends a direction when the local avatar is the target; the other sends up to two numbers when
 * the local avatar deals the damage.
 */
#include "game/ui/hud/damage/damage_presenters.h"

#include "game/ecs/entities/views/i_view.h"
#include "game/ecs/entities/views/transform_trackers.h"
#include "game/ecs/model/game/game_entity.h"
#include "platform/localisation/localisation.h"

namespace GameLayer::UserInterface::Panels::GameHud {
namespace {

// The body when the view tracks one, or else wherever the entity is: a weapon, for one, has a view and no position.
Engine::Vector3 BodyPosition(GameEntity& entity) {
    using namespace GameCore::Entities::Views::Components::TransformTrackers;
    Engine::Ref<EntityTrackedZone> zones;
    const bool hasView = entity.hasEntityView();
    if (hasView && entity.entityView().Value->TryGetComponent(zones)) {
        const auto* body = zones->Find(TrackZoneType::Body);
        // A view can track zones and yet have no body among them; it then falls through to the
        // entity's position.
        if (body && !body->empty()) return body->front()->Position();
    }
    if (entity.hasPosition()) return entity.position().Value;
    // With neither a position nor a view, the number appears at the world's origin.
    return hasView ? entity.entityView().Value->Position() : Engine::Vector3(0);
}

}

void HudPlayerDamagePresenter::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(onShowed);
    _listening = _damageEvents.HandledDamage.Add(this, &HudPlayerDamagePresenter::OnHandleDamage);
}

void HudPlayerDamagePresenter::OnHide(Engine::Callback<> onHidden) {
    PresenterBase::OnHide(onHidden);
    _listening.Dispose();
}

void HudPlayerDamagePresenter::OnHandleDamage(GameEntity& source, GameEntity& target, const ApplyDamageInfo&) {
    if (!target.isLocallyManaged() || !target.isLocallyOwned() || !source.hasPosition() || !target.hasPosition())
        return;
    // The inverse rotation takes the world offset into the target's frame: an attacker 5 units
    // along the way the target faces comes out as (0, 5), whatever the heading. Height is dropped,
    // and the length is left as it is.
    const Engine::Vector3 local =
        Engine::Inverse(target.rotation().Value) * (source.position().Value - target.position().Value);
    _hitReactiveCommand.Execute({local.x, local.z});
}

void DamageInfoPresenter::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(onShowed);
    _listening = _damageEventsManager.HandledNaiveDamage.Add(this, &DamageInfoPresenter::OnHandleNaiveDamage);
}

void DamageInfoPresenter::OnHide(Engine::Callback<> onHidden) {
    PresenterBase::OnHide(onHidden);
    _listening.Dispose();
}

void DamageInfoPresenter::OnHandleNaiveDamage(GameEntity& avatar, GameEntity&, GameEntity& damaged,
                                              const GameCore::DamageManagement::HitData&, float,
                                              const ApplyDamageInfo& naiveDamageInfo) {
    if (!avatar.isLocallyOwned()) return;
    const Engine::Vector3 anchor = BodyPosition(damaged);
    const auto show = [&](float damage, Engine::Color color, float size) {
        // Rounding up keeps a small hit visible: 0.2 shows as 1, while zero shows nothing.
        if (damage > 0) _damageCommand.Execute({Localisation::ToText(Engine::CeilToInt(damage)), color, anchor, size});
    };
    // A hit that takes both shield and health sends two numbers from the same anchor, blue and
    // then a larger red.
    show(naiveDamageInfo.ShieldDamage, {0.17f, 0.47f, 1}, 1.2f);
    show(naiveDamageInfo.HealthDamage, {1, 0.05f, 0}, 1.4f);
}

}
