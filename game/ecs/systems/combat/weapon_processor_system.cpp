/*
 * Catches each character's weapon up with the time at which that character is shown. Execute
 * passes over the characters known to have nothing due. For the others Replay loads the burst
 * stored on the weapon, takes the due edges from the queue into _buffer, and lets ApplyEdges move
 * the burst's start and end. HandleTimeline then cuts the elapsed time into cycles, and Fire turns
 * each timeline entry reached into a bullet, flash, sound or animation. The position of a replay
 * lives on the weapon, not here, so it must be written back before the next run, or the same
 * events fire again.
 */
#include "game/ecs/systems/combat/weapon_processor_system.h"

#include "game/ecs/entities/dynamic_objects/i_dynamic_manager.h"
#include "game/ecs/entities/views/characters/weapon_character_view.h"
#include "game/ecs/entities/views/characters/weapon_entity_view.h"
#include "game/ecs/entities/views/transform_trackers.h"
#include "game/ecs/systems/system_helpers.h"
#include "game/gameplay/combat/damage/i_damage_manager.h"
#include "game/gameplay/combat/items/infos/item_catalogs.h"
#include "game/gameplay/combat/items/records/i_items.h"
#include "game/presentation/audio/audio_providers.h"
#include "game/settings/data/resources_data_context.h"
#include "platform/base/audience.h"

namespace Entities::EntitySystems::Damage {

using namespace GameCore::InventorySystem::WeaponEvents;

namespace {

namespace Trackers = GameCore::Entities::Views::Components::TransformTrackers;
using GameLayer::GameEntities::Views::Components::WeaponCharacterView;
using GameLayer::GameEntities::Views::Components::WeaponEntityView;

// A moment of a burst, as a cycle's number and a share of that cycle.
struct CyclePoint {
    CyclePoint(float sinceStart, float cooldown) {
        // With a cooldown of 0.25, a moment 0.625 seconds into the burst is 2.5 cycles: cycle 2,
        // half done. The product is a double, which keeps the fraction finer late in a long burst.
        const double cycles = double{sinceStart} * (1 / cooldown);
        Cycle = Engine::ToInteger(cycles);
        Pct = static_cast<float>(cycles - Cycle);
    }

    int Cycle;
    float Pct;
};

// Null when the weapon's view has no tracked zones, no muzzle zone or an empty muzzle list. With
// several muzzles the first one counts. The pointer is borrowed from the view, so use it at once
// and don't store it.
const Trackers::IBoneTracker* MuzzleTracker(const GameEntity& weapon) {
    const auto zones = ViewComponent<Trackers::EntityTrackedZone>(weapon);
    const auto* trackers = zones ? zones->Find(Trackers::TrackZoneType::Muzzle) : nullptr;
    return trackers && !trackers->empty() ? trackers->front().get() : nullptr;
}

// Warns when there is none.
Engine::Ref<WeaponCharacterView> AnimatedHolder(const GameEntity& avatar) {
    const auto holder = ViewComponent<WeaponCharacterView>(avatar);
    if (!avatar.hasEntityView())
        DebugLog::Warning(LogCtg::Entities, "Trying to apply weapon animation event with source without entity view.");
    else if (!holder)
        DebugLog::WarningFormat(LogCtg::Entities, "{0} not found on view {1}.", "WeaponCharacterView",
                                avatar.entityView().Value->ViewTransform().Name());
    return holder;
}

}

WeaponProcessorSystem::WeaponProcessorSystem(GameContext& context, IDamageManager<GameEntity>& damageManager,
                                             IEquipmentManager<GameEntity>& equipmentManager,
                                             IDynamicManager<GameEntity>& dynamicsManager,
                                             IAudioPlayerProvider& audioPlayerProvider,
                                             IResourcesDataContext& resourceCtx, INetworkTimeManager& timeManager)
    : GameHandleSystem(context,
                       AllOf(Kind::Character, Kind::ShootingQueue, Kind::UsedWeaponEquipment).AddedOrRemoved()),
      _damageManager(damageManager),
      _equipmentManager(equipmentManager),
      _dynamicsManager(dynamicsManager),
      _audioPlayerProvider(audioPlayerProvider),
      _projectileCatalog(resourceCtx.GetData<GameCore::InventorySystem::ProjectileCatalog>()),
      _timeManager(timeManager) {
    // A weapon that loses its item, its view or its burst. Neither group holds a weapon by the burst that is replaced
    // here in every run of a shot, so those replacements tell nobody.
    context.GetGroup(AllOf(Kind::WeaponItemInfo, Kind::EntityView))
        .OnEntityRemoved.Add(this, &WeaponProcessorSystem::OnWeaponChanged);
    context.GetGroup(AllOf(Kind::WeaponItemInfo, Kind::EntityView).NoneOf(Kind::ShootingState))
        .OnEntityAdded.Add(this, &WeaponProcessorSystem::OnWeaponChanged);
}

bool WeaponProcessorSystem::Filter(GameEntity& avatar) {
    // Collected: its queue, or the slot that it uses, may be another.
    std::erase_if(_quiet, [&avatar](const Quiet& quiet) { return quiet.Avatar == &avatar; });
    // The note is dropped before the base class decides, so a character that it turns down leaves
    // no old queue pointer behind.
    return GameHandleSystem::Filter(avatar);
}

void WeaponProcessorSystem::OnWeaponChanged(Ecs::Group<GameEntity>&, GameEntity&, int, Ecs::IComponent&) {
    // The event names a weapon, not the character that uses it, so all notes go. The cost is one
    // full replay for each character.
    _quiet.clear();
}

void WeaponProcessorSystem::Execute(const GameEntities& avatars) {
    const long long changes = _equipmentManager.EquipmentChanges();
    // A negative count never vouches for the notes: they are dropped at the start of every such
    // run.
    if (changes < 0 || changes != _quietSince) _quiet.clear();
    _quietSince = changes;
    // Each quiet character costs a look at its queue, which the frame has not read yet: ask for all of them at once, so
    // that the misses overlap instead of waiting one after another.
    for (const Quiet& quiet : _quiet) {
        // Viewed as bytes, so that the 48 below counts bytes and not whole queues. The second
        // address reaches the next cache line when the queue straddles two.
        const auto* queue = reinterpret_cast<const char*>(quiet.Queue);
        __builtin_prefetch(queue);
        __builtin_prefetch(queue + 48);
    }
    for (GameEntity* avatar : avatars) {
        const auto quiet = std::ranges::find(_quiet, avatar, &Quiet::Avatar);
        if (quiet == _quiet.end()) {
            ReplayAndNote(*avatar);
        } else if (quiet->Queue->Count() != 0) {
            // Erased before the replay, which may push to _quiet or clear it and so invalidate the
            // iterator.
            _quiet.erase(quiet);
            ReplayAndNote(*avatar);
        }
    }
}

// A replay can itself change the equipment. From then on the counts differ and nothing more is
// noted in this run, and the next Execute starts afresh with the new count.
void WeaponProcessorSystem::ReplayAndNote(GameEntity& avatar) {
    if (Replay(avatar) && _equipmentManager.EquipmentChanges() == _quietSince)
        _quiet.push_back({&avatar, avatar.shootingQueue().Value.get()});
}

// Every early return answers false, so the character is tried again in the next run instead of
// being noted as quiet.
bool WeaponProcessorSystem::Replay(GameEntity& avatar) {
    GameEntity* weapon = UsedWeapon(_equipmentManager, avatar);
    if (!weapon) return false;
    if (!weapon->hasWeaponItemInfo()) {
        DebugLog::ErrorFormat(LogCtg::Entities,
                              "Trying apply damage without weapon attached to his entity, by entity {0}",
                              avatar.CreationIndex());
        return false;
    }
    // Without a muzzle to fire from, the edges wait in the queue.
    if (!weapon->hasEntityView()) return false;
    // Comparisons with NaN are false, so a weapon that has never fired passes the check for a
    // replay ahead of the shown time, yet does not count as an open burst. The end of minus
    // infinity makes its first start edge open a new burst.
    if (!weapon->hasShootingState()) weapon->AddShootingState(Engine::NaN, Engine::NaN, -Engine::Infinity);

    const float shownTime = avatar.interpolateTime().Seconds;
    const auto& state = weapon->shootingState();
    Burst burst{avatar, *weapon, weapon->shootCooldown().Seconds, state.StartTime, state.Time, state.EndTime};
    // The shown time has stepped back behind the replay. Waiting until it catches up keeps shots
    // from firing twice, and the edges stay queued.
    if (burst.Time > shownTime) return false;

    _buffer.clear();
    auto& queue = *avatar.shootingQueue().Value;
    queue.RemoveOlder(shownTime, _buffer);
    ApplyEdges(burst, shownTime);

    // Open means started and not yet replayed to its end. A burst from 10 to 10.4 that is replayed
    // at 10.45 is stored with the time 10.45, so later runs find it closed.
    if (burst.Time < burst.EndTime && burst.Time >= burst.StartTime) {
        HandleTimeline(burst, shownTime);
        weapon->ReplaceShootingState(burst.StartTime, shownTime, burst.EndTime);
    } else if (!_buffer.empty()) {
        // A stop that arrives after the replay has passed it still ends the burst.
        weapon->ReplaceShootingState(burst.StartTime, burst.Time, burst.EndTime);
    }

    // What a run finds: an open burst is replayed on, and an edge waits for its time.
    if (!weapon->hasWeaponItemInfo() || !weapon->hasEntityView() || !weapon->hasShootingState() || queue.Count() != 0)
        return false;
    // Read again, because the state may have been replaced above. The negated test also makes a
    // weapon that has never fired, with its NaN times, count as quiet.
    const auto& after = weapon->shootingState();
    return !(after.Time < after.EndTime && after.Time >= after.StartTime);
}

void WeaponProcessorSystem::ApplyEdges(Burst& burst, float shownTime) {
    bool isStopPending = false;
    for (const auto& [time, isStart] : _buffer) {
        // Only starts can be too old. At a shown time of 100 a remote start at 35 is dropped and
        // one at 45 is kept, while a stop of any age still applies, so that no burst is left held.
        if (isStart && !burst.Avatar.isLocallyManaged() && shownTime - time > OldestRemoteStart) continue;

        // While the trigger is held the end is infinite, so a repeated start changes nothing. A
        // stop at or after the end matches neither branch and is ignored.
        if (burst.EndTime > time) {
            // A stop finishes its cycle, and a press during that cycle carries on on the same grid.
            const float boundary =
                burst.StartTime + std::ceil((time - burst.StartTime) / burst.Cooldown) * burst.Cooldown;
            // A burst from 10 with a cooldown of 0.5 that is stopped at 11.2 has done 2.4 cycles,
            // so it ends after 3, at 11.5. A press at 11.4 makes it endless again on the same
            // grid, and one at 11.5 starts a new burst.
            burst.EndTime = isStart ? Engine::Infinity : boundary;
            isStopPending |= !isStart;
        } else if (isStart) {
            // The burst that this batch stopped is replayed first, as the assignments below
            // overwrite the start and the position its replay needs.
            if (std::exchange(isStopPending, false)) HandleTimeline(burst, burst.EndTime);
            burst.StartTime = burst.Time = time;
            burst.EndTime = Engine::Infinity;
        }
    }
}

void WeaponProcessorSystem::HandleTimeline(const Burst& burst, float toTime) {
    // A remote character shown far ahead of where its replay stood has a clock that leapt: nobody saw the shots of
    // the gap, and there could be millions of them.
    if (!burst.Avatar.isLocallyManaged() && toTime - burst.Time > OldestRemoteStart) return;
    // The next run derives its starting point from the same stored time that gave this run's end
    // point, so neighbouring steps meet without a gap or an overlap.
    const CyclePoint from(burst.Time - burst.StartTime, burst.Cooldown);
    const CyclePoint to(toTime - burst.StartTime, burst.Cooldown);
    // Widened first, since the difference of two ints may overflow. Replay stores the shown time
    // even after this return, so skipped cycles are not tried again.
    if (int64_t{to.Cycle} - from.Cycle > MostCyclesAtOnce) return;
    if (from.Cycle == to.Cycle) return HandleWeaponTimeline(burst, from.Cycle, from.Pct, to.Pct);

    // With a start of 10 and a cooldown of 0.5, a step from 10.4 to 11.2 covers the last fifth of
    // cycle 0, all of cycle 1 and the first 0.4 of cycle 2.
    HandleWeaponTimeline(burst, from.Cycle, from.Pct, 1);
    if (toTime >= burst.EndTime) return;
    for (int cycle = from.Cycle + 1; cycle < to.Cycle; ++cycle) HandleWeaponTimeline(burst, cycle, 0, 1);
    HandleWeaponTimeline(burst, to.Cycle, 0, to.Pct);
}

void WeaponProcessorSystem::HandleWeaponTimeline(const Burst& burst, int cycle, float completedStepPct,
                                                 float currentStepPct) {
    for (const WeaponEventInfo& entry : burst.Weapon.weaponItemInfo().Value->Info()->EventsTimeline()) {
        // An entry on the border of two steps belongs to the later one, so it fires once. An entry
        // at exactly 1 would never fire, because that moment is 0 of the next cycle.
        if (completedStepPct <= entry.TimePct && entry.TimePct < currentStepPct) Fire(burst, cycle, entry);
    }
}

void WeaponProcessorSystem::Fire(const Burst& burst, int cycle, const WeaponEventInfo& entry) {
    const auto& projectile = _projectileCatalog.GetItem(burst.Weapon.weaponItemInfo().Value->Info()->ProjectileId());
    // An event of a kind not listed below, or a null one, matches no cast and does nothing.
    const IWeaponEvent* event = entry.WeaponEvent.get();

    if (dynamic_cast<const WeaponBulletEvent*>(event)) {
        // The time comes from the grid, not from the frame: start 10, cooldown 0.5, cycle 2 and an
        // entry at 0.4 give 11.2 on every client.
        FireBullet(burst, burst.StartTime + (entry.TimePct + static_cast<float>(cycle)) * burst.Cooldown);
    } else if (const auto* flash = dynamic_cast<const MuzzleEffectEvent*>(event)) {
        ShowMuzzleEffect(burst, *flash, projectile.MuzzleViewKey());
    } else if (const auto* shot = dynamic_cast<const WeaponSoundShotEvent*>(event)) {
        PlaySound(burst, *shot, projectile.GetRandomShotSoundKey(), "Shot");
    } else if (const auto* recharge = dynamic_cast<const WeaponSoundRechargeEvent*>(event)) {
        PlaySound(burst, *recharge, projectile.GetRandomRechargeSoundKey(), "Recharge");
    } else if (const auto* animation = dynamic_cast<const WeaponAnimationEvent*>(event)) {
        if (const auto holder = AnimatedHolder(burst.Avatar))
            holder->TriggerAnimation(animation->AnimationTriggerKey());
    } else if (const auto* recoil = dynamic_cast<const RecoilAnimationEvent*>(event)) {
        if (const auto holder = AnimatedHolder(burst.Avatar))
            holder->TriggerRecoil(recoil->Magnitude(), recoil->Weight(), recoil->BlendTime(), recoil->Duration());
    }
}

void WeaponProcessorSystem::FireBullet(const Burst& burst, float syncTime) {
    const Trackers::IBoneTracker* muzzle = MuzzleTracker(burst.Weapon);
    if (!muzzle) return DebugLog::Warning(LogCtg::Entities, "Bullet can't be created. Weapon haven't view.");

    const GameEntity& avatar = burst.Avatar;
    // The look direction wins over the muzzle's own, so an animated weapon doesn't bend the shot.
    // The position still comes from the muzzle.
    const Engine::Quaternion aim = avatar.hasLookRotation() ? avatar.lookRotation().Value : muzzle->Rotation();
    // A remote character is shown late, so its bullet leaves now and does not catch up.
    const float startTime = avatar.isLocallyManaged() ? syncTime : GameTime(_timeManager);
    _damageManager.CreateBullet(syncTime, startTime, burst.Weapon, muzzle->Position(), aim * Engine::Axis::Forward);
}

void WeaponProcessorSystem::ShowMuzzleEffect(const Burst& burst, const MuzzleEffectEvent& event,
                                             const std::string& viewKey) {
    if (viewKey.empty()) return DebugLog::Warning(LogCtg::Entities, "Muzzle effect must have assigned view key.");
    const auto view = ViewComponent<WeaponEntityView>(burst.Weapon);
    if (!view) return DebugLog::Warning(LogCtg::Entities, "Muzzle effect can't be created. Weapon haven't view.");
    // Comes after the checks, so their warnings appear whether or not anything is drawn. The
    // manager is still told of the effect.
    if (!Engine::Audience::Drawn()) return _dynamicsManager.PassEffect();
    _dynamicsManager.CreateEffect(viewKey, event.Lifetime(), view->MuzzleJoint().Transform(), event.Offset());
}

void WeaponProcessorSystem::PlaySound(const Burst& burst, const WeaponSoundEventBase& event, const std::string& clip,
                                      std::string_view kind) {
    using namespace GameLayer::AudioSystem;
    const auto view = ViewComponent<WeaponEntityView>(burst.Weapon);
    if (!view)
        return DebugLog::WarningFormat(LogCtg::Entities, "Sound \"{0}\" effect can't be created. Weapon haven't view.",
                                       kind);

    // Sound goes by who owns the weapon, whereas the bullet's start time goes by who manages the
    // character.
    const bool isLocal = burst.Weapon.isLocallyOwned();
    _audioPlayerProvider.OneShotFrom(clip, AudioMixerType::Game, AudioGroupType::Sfx, view->MuzzleJoint().Transform(),
                                     isLocal ? event.Audio3dLocalSettings() : event.Audio3dDefaultSettings(),
                                     static_cast<uint32_t>(burst.Avatar.owner().Id.GetHashCode()),
                                     isLocal ? event.MaxLocalBuffer() : event.MaxDefaultBuffer());
}

}
