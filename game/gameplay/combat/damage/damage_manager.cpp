/*
 * Turns hit records into changes of shields and health, ordered by the time of the hit rather than
 * of its arrival. SendDamageHit broadcasts a record and remembers it; OnDamageEvent only queues
 * what comes in, and Service later drains the queue, resolves the entity ids, applies the damage
 * and strikes each record off the awaited ones. A hit no earlier than the target's last one goes
 * straight to ApplyNewestHit, while an earlier one makes ReplayHitsFrom wind back both histories
 * and run the recorded hits again. For that reason the recorder keeps raw damage, and the split
 * between shields and health is worked out afresh.
 */
#include "game/gameplay/combat/damage/damage_manager.h"

#include "game/core/flow/time_deque.h"
#include "game/core/logging/debug_log.h"
#include "game/ecs/entities/registry/i_entity_registry.h"
#include "game/ecs/entities/values/health_manager.h"
#include "game/ecs/entities/values/shields_manager.h"
#include "game/gameplay/combat/items/infos/item_catalogs.h"
#include "game/gameplay/combat/items/records/i_items.h"
#include "game/network/core/event_channel.h"
#include "game/network/core/network_buffer_writer.h"
#include "game/settings/data/resources_data_context.h"
#include "platform/base/log.h"

// Defined out of line because the header that declares HitData only forward-declares RaycastHit.
GameCore::DamageManagement::HitData::HitData(const Engine::RaycastHit& hit)
    : Point(hit.point), Normal(hit.normal), Distance(hit.distance) {}

namespace GameLayer::DamageManagement {

using ::Common::Network::EventCode;
using GameCore::Entities::DynamicValues::DynamicData;
using GameCore::Logging::DebugLog;
using GameCore::Logging::LogCtg;
using GameCore::Network::Buffers::NetworkBufferWriter;
using Utility::Structures::DynamicValues::Strategies::AddValue;
using Utility::Structures::DynamicValues::Strategies::SetDelta;

bool DamageManager::RemoteDamageRecord::operator==(const RemoteDamageRecord& other) const {
    const auto bits = [](const RemoteDamageRecord& record) {
        const std::array floats{record.GameTime,    record.Source.x,    record.Source.y,    record.Source.z,
                                record.Direction.x, record.Direction.y, record.Direction.z, record.Damage};
        // The tuple has to cover every field: Service erases awaited records by this equality, and
        // a field left out would let one echo strike off a different hit.
        return std::tuple(std::bit_cast<std::array<uint32_t, 8>>(floats), record.SourceEntityId, record.HitEntityId,
                          record.IgnoreCheck);
    };
    return bits(*this) == bits(other);
}

// Health and shields begin at time 0, and a hit that is no later would roll them back to nothing.
bool DamageManager::RemoteDamageRecord::IsSound() const {
    // Zero damage passes, and such a hit still enters the recorder and restarts the shield
    // cooldown.
    return std::isfinite(GameTime) && GameTime > 0 && Engine::IsFinite(Source) && Engine::IsFinite(Direction) &&
           std::isfinite(Damage) && Damage >= 0;
}

DamageManager::DamageManager(GameCore::Network::Sessions::Interfaces::IUserRegistry& userRegistry,
                             GameEntities::HealthManagement::HealthManager& healthManager,
                             GameEntities::ShieldsManagement::ShieldsManager& shieldsManager, GameContext& gameContext,
                             EntityRegistry& entitiesRegistry,
                             GameCore::Network::Interfaces::ICommonEventChannel& eventChannel,
                             GameCore::Entities::DynamicObjects::IDynamicManager<GameEntity>& dynamicManager,
                             Interaction::InteractionManager& interactionManager,
                             GameCore::DecalSystem::IDecalManager& decalManager,
                             GameCore::DataContexts::ResourceManagement::IResourcesDataContext& resources)
    : _userRegistry(userRegistry),
      _healthManager(healthManager),
      _shieldsManager(shieldsManager),
      _gameContext(gameContext),
      _entitiesRegistry(entitiesRegistry),
      _eventChannel(eventChannel),
      _dynamicManager(dynamicManager),
      _interactionManager(interactionManager),
      _decalManager(decalManager),
      _projectileCatalog(resources.GetData<GameCore::InventorySystem::ProjectileCatalog>()) {
    using Handler = GameCore::Network::HandlerSystem::ChannelEventHandler<DamageEventCode>;
    // Hits can be queued from construction on, since Initialize does nothing, but they wait there
    // until the next Service.
    _eventChannel.AddHandler(EventCode::DamageManagement, Handler::Create(this, &DamageManager::OnDamageEvent));
}

void DamageManager::SendDamageHit(const RemoteDamageRecord& record) {
    // A record that is already awaited is not added again, though it is sent again; one echo
    // erases it.
    if (std::ranges::count(_requestedRecords, record) == 0) _requestedRecords.push_back(record);
    const auto& [time, source, step, damage, sourceId, hitId, noCheck] = record;
    // IgnoreCheck travels as the choice of sub-code, not in the payload. OnDamageEvent reads the
    // other values in exactly this order, so a change here needs the same change there.
    _eventChannel.SendEventToAll(EventCode::DamageManagement,
                                 noCheck ? DamageEventCode::RegisterHitDamage : DamageEventCode::RegisterHit,
                                 NetworkBufferWriter::Payload(time, source.x, source.y, source.z, step.x, step.y,
                                                              step.z, damage, sourceId, hitId),
                                 true);
}

void DamageManager::SendRejectDamage(float gameTime, float damage, uint16_t sourceEntityId, uint16_t hitEntityId) {
    _eventChannel.SendEventToOther(EventCode::DamageManagement, DamageEventCode::RejectDamage,
                                   NetworkBufferWriter::Payload(gameTime, damage, sourceEntityId, hitEntityId), true);
}

// Inside braces the reads happen in the order written.
void DamageManager::OnDamageEvent(std::optional<DamageEventCode> subCode, MessagePack::Reader& reader,
                                  GameCore::Network::UserId) {
    if (!subCode) throw Engine::InvalidOperationError("A damage event has no sub-code.");
    const auto readVector = [&] { return Vector3{reader.ReadSingle(), reader.ReadSingle(), reader.ReadSingle()}; };

    if (subCode == DamageEventCode::RegisterHit || subCode == DamageEventCode::RegisterHitDamage) {
        // The flag is restored from the sub-code, which makes the echo equal to the record that
        // was sent. Nothing touches an entity until Service runs.
        _remoteRecords.push_back({reader.ReadSingle(), readVector(), readVector(), reader.ReadSingle(),
                                  reader.ReadUInt16(), reader.ReadUInt16(),
                                  subCode == DamageEventCode::RegisterHitDamage});
    } else if (subCode == DamageEventCode::RejectDamage) {
        std::apply(RejectDamage,
                   std::tuple{reader.ReadSingle(), reader.ReadSingle(), reader.ReadUInt16(), reader.ReadUInt16()});
    } else {
        // Unknown ends here as well, with nothing queued.
        throw Engine::ArgumentOutOfRangeError({}, "subCode");
    }
}

void DamageManager::RejectDamage(float gameTime, float damage, uint16_t sourceEntityId, uint16_t damagedEntityId) {
    DebugLog::ErrorFormat(LogCtg::Damage, "Reject Damage time: {0} damage: {1} from: {2} to: {3}", gameTime, damage,
                          sourceEntityId, damagedEntityId);
}

// The records are others' hits, which they may send as often as they like.
void DamageManager::Service(float) {
    const GameCore::Logging::CausedByOthers othersSent;
    // Nothing called from this loop may append to _remoteRecords, as OnDamageEvent does, because
    // growing the vector would invalidate the iteration.
    for (const RemoteDamageRecord& record : _remoteRecords) {
        // One try for each record, so that a hit that throws neither stops the ones behind it nor
        // keeps the queue from being cleared.
        try {
            if (record.IsSound()) RemoteRegisterRayHit(record);
        } catch (const std::exception& error) {
            DebugLog::LogException(error);
        }
        // Outside the try, so a record that was unsound or threw is struck off too; otherwise
        // HasUnhandledDamageRecords would stay true for good.
        std::erase(_requestedRecords, record);
    }
    _remoteRecords.clear();
}

void DamageManager::RemoteRegisterRayHit(const RemoteDamageRecord& record) {
    GameEntity *source = nullptr, *target = nullptr;
    // A hit whose shooter or target is not in the registry is dropped silently.
    if (!_entitiesRegistry.TryGetProduct(record.SourceEntityId, source) ||
        !_entitiesRegistry.TryGetProduct(record.HitEntityId, target))
        return;

    // The capsule test runs only where the target is locally managed and the sender does not
    // manage it too. The short circuit counts other hits as proven, so they need no interpolator.
    const bool proven =
        record.IgnoreCheck || !target->isLocallyManaged() ||
        CheckEntityHit(record.GameTime, record.Source, record.Direction, *target, IncreaseSelfCheckRadiusSize);
    ApplyDamage(record.GameTime, *source, *target, record.Damage);
    if (!proven) DebugLog::Warning(LogCtg::Damage, "Cant reject damage. Not implemented yet");
}

ApplyDamageInfo DamageManager::CalculateDamage(float applyTime, GameEntity& target, float damage) const {
    DynamicData shields;
    if (!_shieldsManager.TryGetValue(target, applyTime, shields)) {
        DebugLog::Warning(LogCtg::GamePlay, "Naive damage can't be applied because entity " + target.FullName() +
                                                " doesn't have shield value data.");
    }
    // Written as a negation so that a NaN shield value also sends the whole damage to health.
    if (!(shields.Value > 0)) return {damage, 0};
    // Shields absorb first and health takes the rest. With 30 in shields, damage of 50 gives 20 to
    // health and 30 to shields, while damage of 30 or less leaves health alone.
    return damage > shields.Value ? ApplyDamageInfo{damage - shields.Value, shields.Value} : ApplyDamageInfo{0, damage};
}

void DamageManager::ApplyDamage(float applyTime, GameEntity& source, GameEntity& target, float damage) {
    // A dead target takes nothing more and records nothing more, not even a late hit from before
    // its death.
    if (target.isDied() || target.isDestroy()) return;
    if (!target.hasDamageRecorder())
        return DebugLog::Error(LogCtg::Damage, "Target hasn't DamageRecorderComponent: " + target.FullName());

    // Inserted before the test for lateness, because ReplayHitsFrom takes its hits from this deque
    // and must find the new one there.
    target.damageRecorder().Deque->Insert(applyTime, {source.owner().Id, damage, applyTime});
    // A hit at the same time as the last one counts as newest. A late one leaves the last damage
    // time as it is, since a later hit already set it.
    if (target.hasLastDamageTime() && applyTime < target.lastDamageTime().Value)
        return ReplayHitsFrom(target, applyTime);

    target.ReplaceLastDamageTime(applyTime);
    const ApplyDamageInfo info = ApplyNewestHit(target, applyTime, damage);
    // Raised after the damage is in, so listeners already see isDied when the hit killed.
    HandledDamage(source, target, info);
}

// Shields stop regenerating at a hit, and the restart that the previous hit planned moves to this one's cooldown.
ApplyDamageInfo DamageManager::ApplyNewestHit(GameEntity& target, float applyTime, float damage) {
    // With a cooldown of 4, a hit at 10 stops regeneration and plans its restart for 14. A second
    // hit at 12 removes that plan here, and the code below makes a new one for 16.
    _shieldsManager.ClearNewerHistory(target, applyTime, false);
    const ApplyDamageInfo info = CalculateDamage(applyTime, target, damage);
    // A killed target gets no restart, or its shields would grow again after death. Without avatar
    // info there are no regeneration figures to plan with.
    if (ApplyDamage(target, applyTime, info) || !target.hasAvatarItemInfo()) return info;

    const auto& avatar = *target.avatarItemInfo().Value;
    DynamicData shields;
    _shieldsManager.TryGetValue(target, applyTime, shields);
    // Skipped when the rate is already 0, as it is for a hit within the previous one's cooldown.
    if (shields.ValuePerSecond != 0) _shieldsManager.TryApplyStrategy(target, applyTime, SetDelta(0));
    _shieldsManager.TryApplyStrategy(target, applyTime + avatar.ShieldsRegenCooldown(),
                                     SetDelta(avatar.ShieldsRegen()));
    return info;
}

// A late hit changes the past, so it and every later one are applied as if they had come in order.
void DamageManager::ReplayHitsFrom(GameEntity& target, float time) {
    // Both histories go back before any hit is applied again, or the later hits would be
    // subtracted twice. If hits at 10 and 12 are in and one at 11 arrives, the values return to
    // 11, and then 11 and 12 are applied.
    _shieldsManager.ClearNewerHistory(target, time, true);
    _healthManager.ClearNewerHistory(target, time, true);
    _damageHistory.clear();
    target.damageRecorder().Deque->TakeNewer(time, _damageHistory);
    // This relies on ascending times, as ApplyNewestHit discards shield changes newer than the hit
    // it is given.
    for (const auto& hit : _damageHistory) {
        ApplyNewestHit(target, hit.Time, hit.Damage);
        // The late hit can make an earlier one of the series fatal, and those after it then no
        // longer count.
        if (target.isDied()) return;
    }
}

bool DamageManager::ApplyDamage(GameEntity& target, float applyTime, const ApplyDamageInfo& damageInfo) {
    if (damageInfo.ShieldDamage > 0)
        _shieldsManager.TryApplyStrategy(target, applyTime, AddValue(-damageInfo.ShieldDamage));
    if (damageInfo.HealthDamage > 0)
        _healthManager.TryApplyStrategy(target, applyTime, AddValue(-damageInfo.HealthDamage));

    DynamicData health;
    // Health is read back at the hit's own time, after the subtraction. Without a value the target
    // counts as alive.
    if (!_healthManager.TryGetValue(target, applyTime, health) || !(health.Value <= 0)) return false;
    // Both rates are stopped so that nothing regenerates on a dead target.
    _healthManager.TryApplyStrategy(target, applyTime, SetDelta(0));
    _shieldsManager.TryApplyStrategy(target, applyTime, SetDelta(0));
    target.SetIsDied(true);
    return true;
}

}
