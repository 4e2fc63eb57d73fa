/*
 * Carries out the leaves of the bot's tree, each of which works on a few remembered values and
 * succeeds or fails at once. Data flows from the target to its position, then to direction and
 * distance, and from there to the weapon choice and the steps. Directions gathered in a tick are
 * mixed in _targetLocomotion and reach the entity through ApplyLocomotionDirection, while walks to
 * a point go out as a navigation target. The target is dropped after the tick, but its position
 * and id stay, so the bot can chase what it no longer sees.
 */
#include "game/gameplay/bots/brain/simple_ai_brain.h"

#include "game/core/logging/debug_log.h"
#include "game/gameplay/bots/navigation/recast_manager.h"
#include "game/gameplay/combat/interaction/targeting.h"
#include "game/network/session/session_controller.h"

namespace GameLayer::Ai {
namespace {

using Engine::Vector3;
using GameCore::Logging::DebugLog;
using GameCore::Logging::LogCtg;
using Plugins::RecastNavigation::Recast::Vessin::RecastManager;
using Plugins::RecastNavigation::RecastTypes::PolyPosition;

// A forward step and a side step count alike.
constexpr float EvenMix = 0.5f;

Vector3 EyeAt(Vector3 position) { return position + Engine::Axis::Up * SimpleAiBrain::AvatarHeightStandard; }

// Whether there was something to forget.
bool Forget(auto& memory) { return std::exchange(memory, std::nullopt).has_value(); }

}

SimpleAiBrain::SimpleAiBrain(GameCore::Ai::AiBrainArguments brainArguments, EquipmentManager& equipmentManager,
                             InteractionManager& interactionManager, DamageEvents& damageEvents,
                             TimeManager& timeManager, SessionController& sessionController,
                             EntityRegistry& entityRegistry)
    : AiBrainBase(brainArguments),
      _equipmentManager(equipmentManager),
      _interactionManager(interactionManager),
      _damageEvents(damageEvents),
      _timeManager(timeManager),
      _sessionController(sessionController),
      _entityRegistry(entityRegistry) {}

// Needs the entity in place, since the weapons are read from it and the shooting switch is bound
// to it.
void SimpleAiBrain::OnInitialize() {
    _gameTimer = _timeManager.GetTimer(Common::GameTimer::Game);
    _damageEvents.HandledDamage.Add(this, &SimpleAiBrain::OnHandledDamage);

    ReadUnknownWeapons();
    // A missing weapon earns just a warning, because RateWeapons looks for it again on later
    // ticks.
    for (const EquipmentType type : WeaponRating::Types) {
        if (!_weapons[type].IsKnown)
            DebugLog::WarningFormat(LogCtg::Ai, "Item cant be read, because equipment {0} not found", type);
    }

    // This switch reads and writes the entity's own shooting state; the two below use flags in
    // _brainMemory, which is private to the brain.
    _isShooting = {Self(), [](const GameEntity& entity) { return entity.isShooting(); },
                   [](GameEntity& entity, bool on) { entity.SetIsShooting(on); }};
    _isFighting = {_brainMemory, [](const BrainMemory& memory) { return memory.IsFighting; },
                   [](BrainMemory& memory, bool on) { memory.IsFighting = on; }};
    _isReducingDistance = {_brainMemory, [](const BrainMemory& memory) { return memory.IsMovingToTarget; },
                           [](BrainMemory& memory, bool on) { memory.IsMovingToTarget = on; }};
}

void SimpleAiBrain::OnReset() {
    ResetTempData();
    _gameTimer = nullptr;
    _lastDmgPos.reset();
    // Pairs with the Add in OnInitialize; without it the event would go on calling a brain that
    // has been reset.
    _damageEvents.HandledDamage.Remove(this, &SimpleAiBrain::OnHandledDamage);
}

// Hears of hits on other entities too, so it first checks that this bot was the one hit. A source
// that is dead, destroyed or without a position gives nowhere to go.
void SimpleAiBrain::OnHandledDamage(GameEntity& source, GameEntity& target,
                                    const GameCore::DamageManagement::ApplyDamageInfo&) {
    if (&target != Entity() || source.isDied() || source.isDestroy() || !source.hasPosition()) return;
    // The team is compared only when both sides have an owner; a hit from an ownerless source
    // counts.
    if (source.hasOwner() && target.hasOwner() && _sessionController.InOneTeam(target.owner().Id, source.owner().Id))
        return;
    // Stored as a position, so it stays usable after the source has moved or gone.
    _lastDmgPos = source.position().Value;
}

// Also runs after each tick. A direction left over from one tick would otherwise be mixed into the
// steps of the next.
void SimpleAiBrain::ResetTempData() {
    _target = nullptr;
    _targetLocomotion.reset();
}

bool SimpleAiBrain::FindTarget() {
    GameEntity* target = nullptr;
    if (!Self().hasTargetingManager() || !Self().targetingManager().Value->TryGetPriorityTarget(target)) return false;
    _target = target;
    return true;
}

// Runs only after FindTarget has succeeded, so losing the target leaves the last position in place
// for the chase.
bool SimpleAiBrain::RememberTargetPosition() {
    _targetPosition = _target && _target->hasPosition() ? std::optional(_target->position().Value) : std::nullopt;
    return _targetPosition.has_value();
}

bool SimpleAiBrain::RememberTargetDirection() {
    // Cleared first, so that a failure leaves no distance or direction from an earlier tick
    // behind.
    _targetDistance.reset();
    _targetDirection.reset();
    if (!_targetPosition || !Self().hasPosition()) return false;
    const Vector3 offset = *_targetPosition - Self().position().Value;
    _targetDistance = Engine::Length(offset);
    _targetDirection = Engine::Normalized(offset);
    return true;
}

bool SimpleAiBrain::RememberTargetId() {
    _targetId =
        _target && _target->hasUniqueNetworkId() ? std::optional(_target->uniqueNetworkId().Value) : std::nullopt;
    return _targetId.has_value();
}

// Goes by the id and the registry, because _target is already empty when the bot is chasing a
// target it has lost.
bool SimpleAiBrain::CheckTargetIsAlive() {
    GameEntity* target = nullptr;
    if (!_targetId || !_entityRegistry.TryGetProduct(*_targetId, target)) return false;
    return !target->isDied() && !target->isDestroy() && !target->isFrozen();
}

bool SimpleAiBrain::TargetIsAlive() const {
    return _target && _target->IsEnabled() && !_target->isDied() && !_target->isDestroy();
}

bool SimpleAiBrain::HasTargetVision() const {
    return _targetPosition && Self().hasPosition() &&
           _interactionManager.HasVisibility(EyeAt(Self().position().Value), EyeAt(*_targetPosition));
}

bool SimpleAiBrain::ForgetTargetId() { return Forget(_targetId); }

// Direction and distance are derived from the position and go with it; the result tells only
// whether there was a position.
bool SimpleAiBrain::ForgetTargetLocation() {
    _targetDirection.reset();
    _targetDistance.reset();
    return Forget(_targetPosition);
}

// Both points are raised by the same height, so the look slopes only when the two stand at
// different heights.
bool SimpleAiBrain::LookAtTarget() {
    if (!_targetPosition || !Self().hasPosition()) return false;
    _targetLook = Engine::LookRotation(EyeAt(*_targetPosition) - EyeAt(Self().position().Value));
    return true;
}

bool SimpleAiBrain::LookAtMovementDirection() {
    // Written as a negated comparison, so that a length that is not a number fails just as zero
    // does. A bot that stands still keeps its last look target.
    if (!Self().hasVelocity() || !(Engine::Length(Self().velocity().Value) > 0)) return false;
    _targetLook = Engine::LookRotation(Engine::Normalized(Self().velocity().Value));
    return true;
}

// Turns a part of the way on each call: _rotationVelocityY carries the turning speed from one call
// to the next, and MaxRotationSpeed caps it. Only the yaw follows the look target; pitch and roll
// are set to zero.
bool SimpleAiBrain::RotateToLookTarget() {
    if (!_targetLook || !Self().hasLookRotation()) return false;
    const float yaw = Engine::SmoothDampAngle(Engine::Yaw(Self().lookRotation().Value), Engine::Yaw(*_targetLook),
                                              _rotationVelocityY, RotationSmooth, MaxRotationSpeed, DeltaTime());
    Self().ReplaceLookRotation(Engine::Euler(0, yaw, 0));
    return true;
}

// Null when the slot cannot be read, holds no entity, or holds one without weapon data. The
// pointer refers to data of the weapon entity, so it is for use on the spot.
const Common::Items::IWeaponItem* SimpleAiBrain::WeaponIn(EquipmentType type) const {
    GameCore::EquipmentSystem::EquipmentInfo<GameEntity, uint8_t> equipment;
    if (!_equipmentManager.TryGetEquipmentEntity(Self(), type, equipment)) return nullptr;
    const GameEntity* weapon = equipment.EquipmentEntity();
    return weapon && weapon->hasWeaponItemInfo() ? &*weapon->weaponItemInfo().Value : nullptr;
}

const Common::Items::IWeaponItem* SimpleAiBrain::TryGetCurrentEquipmentItem() const {
    if (!Self().hasUsedWeaponEquipment()) return nullptr;
    return WeaponIn(static_cast<EquipmentType>(Self().usedWeaponEquipment().EquipmentSlot));
}

// A new bot gets its brain before its bag is filled, so a weapon is looked for until it has been read once.
void SimpleAiBrain::ReadUnknownWeapons() {
    for (const EquipmentType type : WeaponRating::Types) {
        if (const auto* weapon = _weapons[type].IsKnown ? nullptr : WeaponIn(type)) _weapons.Read(type, *weapon);
    }
}

// Needs the distance from RememberTargetDirection. Its choice in _bestWeapon also sets the ranges
// by which the bot decides to close in.
bool SimpleAiBrain::RateWeapons() {
    if (!_targetDistance) return false;
    ReadUnknownWeapons();
    _bestWeapon = _weapons.BestAt(*_targetDistance);
    return true;
}

// _usedWeapon changes only once the equipment manager has accepted the switch, so a refused switch
// is tried again on a later tick.
bool SimpleAiBrain::SwitchToBestWeapon() {
    if (UsedWeaponIsBest() || !_equipmentManager.TryUseItem(Self(), _bestWeapon)) return false;
    _usedWeapon = _bestWeapon;
    return true;
}

// The less accurate the weapon, the less exact the aim need be.
bool SimpleAiBrain::TargetOnSight() {
    if (_usedWeapon == EquipmentType::None || !_targetLook || !Self().hasLookRotation()) return false;
    // An angle of 0 gives an aim of 1, and each degree takes off 1.3 / 180. With an accuracy of
    // 0.9 the bot may be about 13.8 degrees off, with 0.8 about 27.7.
    const float aim = 1 - Engine::Angle(Self().lookRotation().Value, *_targetLook) * AngleCoef * AccuracyMtp;
    return aim >= _weapons[_usedWeapon].Accuracy - Engine::Epsilon;
}

float SimpleAiBrain::FreeShare(Vector3 position, Vector3 step) {
    Plugins::RecastNavigation::RecastTypes::RaycastHit hit;
    RecastManager::Raycast(position, position + step, Plugins::RecastNavigation::NavQuerySettings::Default, hit);
    // A hit beyond the end of the step counts as the whole step being free.
    return Engine::Clamp01(hit.T);
}

// Only notes the ray, one second long at the present speed; TargetDirWalkableDistance casts it
// when asked.
bool SimpleAiBrain::RateFwdTargetPath() {
    if (!_targetDirection || !Self().hasPosition() || !Self().hasSpeed()) return false;
    const float speed = Self().speed().MetersPerSecond;
    _forwardRay = {Self().position().Value, *_targetDirection * speed, speed};
    return true;
}

const std::optional<float>& SimpleAiBrain::TargetDirWalkableDistance() {
    // Taking the ray out of _forwardRay makes sure that it is cast once per rating; later
    // questions get the stored distance. At speed 4 with half of the step free, that distance is
    // 2.
    if (const auto ray = std::exchange(_forwardRay, std::nullopt))
        _targetDirWalkableDistance = ray->Speed * FreeShare(ray->Position, ray->Step);
    return _targetDirWalkableDistance;
}

bool SimpleAiBrain::FwdReducing() {
    if (!_targetDirection || !TargetDirWalkableDistance() || !Self().hasSpeed()) return false;
    // Slows the step when less than a second of the way is open: 2 metres at speed 4 give a factor
    // of 0.5, and 4 metres or more give 1.
    MullLocomotionDirection(
        *_targetDirection * std::min(*_targetDirWalkableDistance / Self().speed().MetersPerSecond, 1.0f), EvenMix);
    return true;
}

// Weaves across the line of sight by adding a sideways step to the steps of this tick. Walls
// shorten it, as each side counts only with its free share.
bool SimpleAiBrain::Evading() {
    if (!Self().hasPosition() || !Self().hasLookRotation() || !_gameTimer) return false;
    const Vector3 side = Engine::Cross(Engine::Axis::Up, Self().lookRotation().Value * Engine::Axis::Forward);
    // The creation index keeps bots from weaving in step.
    const float time = _gameTimer->Time() + static_cast<float>(Self().CreationIndex());
    // Turns the sum of the waves into a place between left and right: a sum of -0.2 gives 0,
    // wholly left, 0 gives 0.5, and 0.2 gives 1, wholly right. Larger sums hold the bot at one
    // side for a while.
    const float weave = (std::sin(3 * time) + std::cos(time) + 0.2f) / 0.4f;

    // A bot that weaves wholly left goes by the left share alone, so its way right is cast only when it counts. The
    // right share is then weighed by nothing, and the difference that it makes is never below nothing, as neither is
    // the left share's own: the sum comes out the same to the sign of a zero.
    const float left = -FreeShare(-side * EvadingLimitDistance);
    const float right = Engine::Clamp01(weave) != 0 ? FreeShare(side * EvadingLimitDistance) : 0.0f;
    MullLocomotionDirection(side * Engine::Lerp(left, right, weave), EvenMix);
    return true;
}

// The first direction of a tick is taken as it is, and a later one is blended in by replaceCoef.
// So the result depends on the order of the calls: FwdReducing comes before Evading.
void SimpleAiBrain::MullLocomotionDirection(Vector3 locomotion, float replaceCoef) {
    _targetLocomotion =
        _targetLocomotion ? Engine::SlerpUnclamped(*_targetLocomotion, locomotion, replaceCoef) : locomotion;
}

bool SimpleAiBrain::ApplyLocomotionDirection() {
    if (_targetLocomotion) Steer(*_targetLocomotion);
    return _targetLocomotion.has_value();
}

// A walk to a point counts as moving only while it makes headway, so a stuck bot reads as standing
// and gets a new order. Without a point, the zero direction that StopMoving sets reads as
// standing.
bool SimpleAiBrain::IsMoving() {
    if (!Self().isMoving()) return false;
    if (Self().hasTargetNavigationPoint()) return !IsBlocked();
    return Self().hasLocomotionDirection() && Engine::SqrLength(Self().locomotionDirection().Value) > Engine::Epsilon;
}

// Two agents that push against each other keep their velocities, and would run on the spot for good.
bool SimpleAiBrain::IsBlocked() {
    constexpr float LeastHeadway = 0.3f, PatienceSeconds = 1;
    if (!Self().hasPosition()) return false;
    // Distance is measured from the last place where headway was noted, so slow progress adds up:
    // three calls with 0.12 metres each pass the 0.3 and restart the clock.
    if (Engine::Distance(Self().position().Value, _lastHeadway) > LeastHeadway) {
        _lastHeadway = Self().position().Value;
        _secondsWithoutHeadway = 0;
    }
    _secondsWithoutHeadway += DeltaTime();
    return _secondsWithoutHeadway > PatienceSeconds;
}

// A zero direction also drops the navigation point, through Steer, which ends a walk under way.
// Without a navigation agent nothing changes and the leaf fails.
bool SimpleAiBrain::StopMoving() {
    if (Self().hasNavigationAgent()) Steer({});
    return Self().hasNavigationAgent();
}

bool SimpleAiBrain::IsDamageSourceActual() {
    if (!_lastDmgPos || !Self().hasLastDamageTime() || !_gameTimer) return false;
    // The limit itself still counts: a hit at 10.0 is answered up to 11.0.
    return _gameTimer->Time() - Self().lastDamageTime().Value <= TimeToReactAtDamage;
}

bool SimpleAiBrain::ForgetLastDamageSource() { return Forget(_lastDmgPos); }

bool SimpleAiBrain::MoveToRandomPoint() {
    try {
        PolyPosition point;
        if (!RecastManager::FindRandomPoint(point)) return false;
        WalkTo(point);
        return true;
    } catch (const std::exception& error) {
        // An exception becomes a plain failure of this leaf, so the rest of the tree still gets
        // its tick.
        DebugLog::Warning(std::string("Find random point throws handled exception: ") + error.what());
        return false;
    }
}

// Succeeding for a point off the mesh lets the damage sequence go on to forget that point, rather
// than try it again on each tick.
bool SimpleAiBrain::MoveToPoint(std::optional<Vector3> point) {
    if (PolyPosition nearest; point && RecastManager::FindNearestPoly(*point, nearest)) WalkTo(nearest);
    return point.has_value();
}

// With Steer, keeps a navigation point and a locomotion direction from being set at once: each
// removes the other's component before it sets its own.
void SimpleAiBrain::WalkTo(const PolyPosition& point) {
    if (Self().hasLocomotionDirection()) Self().RemoveLocomotionDirection();
    Self().ReplaceTargetNavigationPoint(point);
    // A new walk gets the full patience; otherwise a bot that was just found blocked would count
    // as blocked again at once.
    _secondsWithoutHeadway = 0;
}

void SimpleAiBrain::Steer(Vector3 locomotion) {
    if (Self().hasTargetNavigationPoint()) Self().RemoveTargetNavigationPoint();
    Self().ReplaceLocomotionDirection(locomotion);
}

}
