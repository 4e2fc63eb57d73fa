/*
 * Collects candidate entities as they enter and leave, and picks the one that scores best from
 * where the source stands and looks. The pick is kept as an index into the candidate list, so
 * entering and leaving both drop it, and TryGetChosen finds nothing until RefreshPriority has run
 * again. Both refreshes share one search and differ in their scoring.
 */
#include "game/gameplay/combat/interaction/targeting.h"

namespace GameLayer::Interaction {

using Engine::Vector3;

// Without a position on either side the distance is infinite, which keeps the entity out of every
// group of finite radius.
float GameInterestManager::SqrDistance(GameEntity& from, GameEntity& to) const {
    return from.hasPosition() && to.hasPosition() ? Engine::SqrLength(to.position().Value - from.position().Value)
                                                  : Engine::Infinity;
}

void CandidateChooser::OnEnter(GameEntity& entity) {
    _targets.emplace_back(entity);
    _priorityIdx = -1;
}

void CandidateChooser::OnExit(GameEntity& entity) {
    for (size_t index = 0; index < _targets.size(); ++index) {
        if (_targets[index] != &entity) continue;
        // The last target takes the freed place, so indices shift: of three, removing index 0
        // leaves index 2 past the end.
        std::swap(_targets[index], _targets.back());
        _targets.pop_back();
    }
    _priorityIdx = -1;
}

bool CandidateChooser::TryGetChosen(GameEntity*& entity) const {
    entity = _priorityIdx >= 0 ? _targets[_priorityIdx].Get() : nullptr;
    return entity != nullptr;
}

// The source must have a position. Only scores above zero win, so -1 rules a candidate out, NaN
// loses too, and a tie goes to the earlier one.
template <class Score>
int CandidateChooser::BestCandidate(GameEntity& source, Score score) const {
    float best = 0;
    int chosen = -1;
    for (int index = 0; index < std::ssize(_targets); ++index) {
        GameEntity& candidate = *_targets[index];
        const float points = candidate.hasPosition() ? score(candidate.position().Value - source.position().Value) : -1;
        if (!(points > best)) continue;
        best = points;
        chosen = index;
    }
    return chosen;
}

void EntityTargetingManager::OnEnter(GameEntity& entity) {
    CandidateChooser::OnEnter(entity);
    ResetTarget(true);
}

void EntityTargetingManager::OnExit(GameEntity& entity) {
    CandidateChooser::OnExit(entity);
    ResetTarget(true);
}

void EntityTargetingManager::ResetTarget(bool interest) {
    _interestIsDirty = interest;
    _priorityIdx = -1;
}

void EntityTargetingManager::RefreshPriority(GameEntity& sourceEntity) {
    // Cleared first, so that an early return leaves no target.
    ResetTarget(false);
    if (!sourceEntity.hasPosition() || !sourceEntity.hasLookRotation() || !sourceEntity.hasTargetingAreaData()) return;

    const auto& area = sourceEntity.targetingAreaData();
    const Vector3 forward = sourceEntity.lookRotation().Value * Engine::Axis::Forward;
    const Vector3 side = Engine::Cross(forward, Engine::Axis::Up);
    const auto levelDot = [](Vector3 a, Vector3 b) { return a.x * b.x + a.z * b.z; };
    _priorityIdx = BestCandidate(sourceEntity, [&](Vector3 offset) {
        if (levelDot(Engine::Normalized(offset), forward) < area.AimingDot) return -1.0f;
        // With both balances 0.5 and radius 10, a target 4 ahead and 2 aside scores 0.5 * 0.8 +
        // 0.5 * 0.6 = 0.7.
        return area.RightBalance * (1 - std::abs(levelDot(side, offset)) / area.Radius) +
               area.ForwardBalance * (1 - levelDot(offset, forward) / area.Radius);
    });
}

void EntityInteractionManager::RefreshPriority(GameEntity& sourceEntity) {
    if (!sourceEntity.hasPosition() || !sourceEntity.hasLookRotation()) {
        _priorityIdx = -1;
        return;
    }
    const Vector3 forward = sourceEntity.lookRotation().Value * Engine::Axis::Forward;
    const float sqrRange = _visionRange * _visionRange;
    const int chosen = BestCandidate(sourceEntity, [&](Vector3 offset) {
        const Vector3 toward = Engine::Normalized(offset);
        const float ahead = forward.x * toward.x + forward.y * toward.y;
        if (ahead < 0) return -1.0f;
        return AimingAngle * (1 - toward.x * toward.x / sqrRange) + (1 - AimingAngle) * (1 - ahead * ahead / sqrRange);
    });
    // When nobody scores, the earlier choice stays.
    if (chosen >= 0) _priorityIdx = chosen;
}

}
