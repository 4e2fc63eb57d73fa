/*
 * Compares the avatars in the points' trigger collectors with a list of open stays and passes the
 * differences to CapturePointManager. BeginRound subscribes Step to the fixed update, and each
 * Step closes or lengthens the known stays, opens new ones and then has the times recalculated.
 * EndRound stops the steps and finishes the round.
 */
#include "game/gameplay/modes/objectives/capture_point_sensing.h"

#include "game/ecs/model/game/game_entity.h"
#include "game/gameplay/combat/interaction/triggers/trigger_volumes.h"
#include "game/gameplay/modes/sessions/i_game_manager.h"
#include "platform/base/loop.h"

namespace GameLayer::GameObjectiveSystem {

namespace {

bool CanCapture(const GameEntity& entity) {
    return entity.isCharacter() && entity.hasOwner() && entity.hasTeamIndex() && !entity.isDied() &&
           !entity.isDestroy();
}

bool IsCapturing(const GameEntity& point, const GameEntity& avatar) {
    // Being listed in the collector isn't enough: an avatar that has died ends its stay even if it
    // is still listed.
    if (!point.hasTriggerEntriesCollector() || !CanCapture(avatar)) return false;
    return std::ranges::any_of(point.triggerEntriesCollector().Value->CollectedEntities(),
                               [&](const auto& inside) { return &*inside == &avatar; });
}

}

void CapturePointSensing::BeginRound() {
    // The stays are cleared along with the points' own lists, since the manager throws on an
    // update for an avatar it doesn't have inside.
    _stays.clear();
    _points.Reset();
    _points.SetActive(true);
    constexpr int afterTheSystems = 1000;
    _steps = Engine::Loop::On(
        Engine::Phase::FixedUpdate, this, [this] { Step(); }, afterTheSystems);
}

void CapturePointSensing::EndRound() {
    // The steps stop first, so that no time is counted after FinishRound has sent the totals.
    _steps.Dispose();
    _points.SetActive(false);
    _points.FinishRound();
}

void CapturePointSensing::Step() {
    const uint16_t tick = _gameManager.GetGameTick();
    ReportStays(tick);
    for (GameEntity* point : _points.Points()) ReportEntries(*point, tick);
    _points.RecalculateTimes();
}

void CapturePointSensing::ReportStays(uint16_t tick) {
    for (auto stay = _stays.begin(); stay != _stays.end();) {
        // The update comes before the leave, so that the ticks since the last step still count for
        // the user.
        _points.OnEntityUpdate(*stay->Point, *stay->Avatar, static_cast<uint16_t>(tick - stay->StartTick));
        if (IsCapturing(*stay->Point, *stay->Avatar)) {
            ++stay;
            continue;
        }
        _points.OnEntityLeft(*stay->Point, *stay->Avatar, tick);
        stay = _stays.erase(stay);
    }
}

void CapturePointSensing::ReportEntries(GameEntity& point, uint16_t tick) {
    if (!point.hasTriggerEntriesCollector()) return;
    for (const auto& inside : point.triggerEntriesCollector().Value->CollectedEntities()) {
        GameEntity& avatar = *inside;
        const auto isThis = [&](const Stay& stay) {
            return stay.Point.Get() == &point && stay.Avatar.Get() == &avatar;
        };
        // An avatar with an open stay is skipped, as the manager throws if the same one enters
        // twice.
        if (!CanCapture(avatar) || std::ranges::any_of(_stays, isThis)) continue;
        _stays.push_back({&point, &avatar, tick});
        _points.OnEntityEntered(point, avatar, tick);
    }
}

}
