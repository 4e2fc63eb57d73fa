/*
 * Keeps who is inside each registered point and how long its teams have been there, and turns that
 * into an owner, a lead and finally a capture. OnEntityEntered opens a stay, OnEntityUpdate
 * lengthens it and OnEntityLeft files it in the team's interval tree. RecalculateTimes merges
 * filed and open stays, so it belongs after the reports of the same step. A capture finishes the
 * point locally and is reported to the master. At the end of a round FinishRound and
 * OnObjectiveTotals exchange totals, and _roundIsOver with _masterTeamPoints lets them come in
 * either order.
 */
#include "game/gameplay/modes/objectives/capture_point_manager.h"

#include <cmath>

#include "game/core/logging/debug_log.h"
#include "game/ecs/model/game/game_entity.h"
#include "game/gameplay/modes/sessions/i_game_manager.h"
#include "game/network/core/network_buffer_writer.h"
#include "game/network/session/bot_manager.h"
#include "game/network/session/session_controller.h"

namespace GameLayer::GameObjectiveSystem {

using ::Common::GameStatisticKey;
using ::Common::Network::EventCode;
using GameCore::Logging::DebugLog;
using GameCore::Logging::LogCtg;

namespace {

// A result of 0 also stands for a point without a capture time, so whoever compares a lead with it
// has to check hasObjectiveCaptureTime as well.
float CaptureTimeOf(const GameEntity& point) {
    return point.hasObjectiveCaptureTime() ? point.objectiveCaptureTime().Value : 0;
}

}

// Entities are matched by address, and the end of Inside means that the entity has no open stay
// here.
auto CapturePointManager::CapturePointData::FindInside(const GameEntity& entity)
    -> std::vector<CaptureEntityData>::iterator {
    return std::ranges::find_if(Inside, [&](const CaptureEntityData& stay) { return stay.Entity.Get() == &entity; });
}

bool CapturePointManager::CapturePointData::IsContested() const {
    // Comparing with the first stay is enough, since two different teams mean that somebody
    // differs from it. On an empty list the predicate never runs, so front() isn't touched.
    return std::ranges::any_of(Inside,
                               [this](const CaptureEntityData& stay) { return stay.Team != Inside.front().Team; });
}

CapturePointManager::CapturePointManager(
    GameCore::Network::Sessions::Interfaces::ISessionController& sessionController,
    GameCore::CommonGameStatistics::GameStatistics::IUserStatisticsManager& userStatistics,
    GameCore::CommonGameStatistics::GameStatistics::ITeamsStatisticsManager& teamStatistics,
    GameCore::SessionModes::Game::Interfaces::IGameManager& gameManager,
    GameCore::Network::NetworkTime::INetworkTimeManager& timeManager)
    : _sessionController(sessionController),
      _userStatistics(userStatistics),
      _teamStatistics(teamStatistics),
      _gameManager(gameManager),
      _timeManager(timeManager) {
    using GameCore::Network::HandlerSystem::ChannelEventHandler;
    _sessionController.NetworkChannel().AddHandler(
        EventCode::CheckObjective, ChannelEventHandler<>::Create(this, &CapturePointManager::OnCheckObjective));
    _sessionController.NetworkChannel().AddHandler(
        EventCode::ObjectiveTotals, ChannelEventHandler<>::Create(this, &CapturePointManager::OnObjectiveTotals));
}

void CapturePointManager::SetActive(bool active) {
    for (const CapturePointData& data : _capturePoints) {
        if (data.Point->isCapturePoint()) data.Point->SetIsActive(active);
    }
}

bool CapturePointManager::RegisterPoint(GameEntity& capturePointEntity) {
    if (!capturePointEntity.isCapturePoint()) {
        DebugLog::WarningFormat(LogCtg::GameSpace, "Objective entity (capture point) {0} isn't capture point",
                                capturePointEntity);
        return false;
    }
    // A second record for the same point would never get any reports, as Find stops at the first,
    // yet RecalculateTimes would still go through it.
    if (Find(capturePointEntity)) {
        DebugLog::WarningFormat(LogCtg::GameSpace, "Objective entity (capture point) {0} already registered.",
                                capturePointEntity);
        return false;
    }
    _capturePoints.push_back({&capturePointEntity});
    return true;
}

// The point's record goes as a whole, with the open stays and the time its teams have gathered.
bool CapturePointManager::UnregisterPoint(GameEntity& capturePointEntity) {
    return std::erase_if(_capturePoints,
                         [&](const CapturePointData& data) { return data.Point.Get() == &capturePointEntity; }) > 0;
}

// The result points into _capturePoints, so it holds only until a point is registered or
// unregistered.
CapturePointManager::CapturePointData* CapturePointManager::Find(const GameEntity& point) {
    for (CapturePointData& data : _capturePoints) {
        if (data.Point.Get() == &point) return &data;
    }
    return nullptr;
}

// A report for an unknown trigger is logged and dropped, whereas an entity that doesn't fit a
// known point's list makes the callers throw.
CapturePointManager::CapturePointData* CapturePointManager::FindReported(GameEntity& trigger, std::string_view report) {
    if (CapturePointData* data = Find(trigger)) return data;
    const int id = trigger.hasUniqueNetworkId() ? trigger.uniqueNetworkId().Value : 0;
    DebugLog::WarningFormat(LogCtg::GamePlay, "Trying to handle ({0}) unregistered trigger {1}", report, id);
    return nullptr;
}

void CapturePointManager::OnEntityEntered(GameEntity& trigger, GameEntity& entity, uint16_t startTick) {
    CapturePointData* data = FindReported(trigger, "EntityEntered");
    if (!data) return;
    if (data->FindInside(entity) != data->Inside.end())
        throw Engine::ArgumentError("The entity is inside already", "entity");

    const int team = entity.teamIndex().Value;
    // A team that comes back keeps the stays it has already filed, as TryAdd leaves an existing
    // entry alone. LeadIn and TeamTime rely on the entry being there for whoever is inside.
    data->Teams.TryAdd(team, {});
    data->Inside.push_back({&entity, entity.owner().Id, team, startTick});
    trigger.SetIsContesting(data->IsContested());
}

void CapturePointManager::OnEntityUpdate(GameEntity& trigger, GameEntity& entity, uint16_t contractTick) {
    CapturePointData* data = FindReported(trigger, "EntityUpdate");
    if (!data) return;
    const auto stay = data->FindInside(entity);
    if (stay == data->Inside.end()) throw Engine::KeyNotFoundError();

    // contractTick is the whole time inside so far, not a step. If the last report said 10 and
    // this one says 12, 2 ticks are credited and 12 is kept for the next report.
    const int elapsed = contractTick - std::exchange(stay->CurrentTick, contractTick);
    // The length of the stay is updated before this return because TeamTime needs it for every
    // avatar, while the user's own time is counted only where the avatar is managed.
    if (!entity.isLocallyManaged()) return;
    if (std::ranges::find(_countedUsers, stay->User) == _countedUsers.end()) _countedUsers.push_back(stay->User);
    _userStatistics.IncreaseBy(stay->User, GameStatisticKey::Objective, _timeManager.TickToTime(elapsed));
}

void CapturePointManager::OnEntityLeft(GameEntity& trigger, GameEntity& entity, uint16_t endTick) {
    CapturePointData* data = FindReported(trigger, "EntityLeft");
    if (!data) return;
    const auto stay = data->FindInside(entity);
    if (stay == data->Inside.end()) throw Engine::InvalidOperationError("Left entity is invalid");

    // The stay is filed before it is erased, or the team would lose its time. The team comes from
    // the stay and not from the entity, whose team index may be gone by now.
    data->Teams.GetValue(stay->Team).TimeTree.InsertInterval(stay->StartTick, endTick);
    data->Inside.erase(stay);
    trigger.SetIsContesting(data->IsContested());
}

// The union of the stays that have ended and of those still going on, so that overlapping presence counts once.
float CapturePointManager::TeamTime(const CapturePointData& data, int team) {
    // The open stays go into a copy, since they are still growing and mustn't end up among the
    // filed ones. With a filed stay from 100 to 160 and an open one that began at 130 and has
    // lasted 70, the union runs from 100 to 200 and gives 100 ticks, not 130.
    _scratchTree = data.Teams.GetValue(team).TimeTree;
    for (const CaptureEntityData& stay : data.Inside) {
        if (stay.Team == team)
            _scratchTree.InsertInterval(stay.StartTick, static_cast<float>(stay.StartTick + stay.CurrentTick));
    }
    return _scratchTree.GetSum();
}

// Of teams with equal time, the one that entered later leads.
CapturePointManager::Lead CapturePointManager::LeadIn(const CapturePointData& data) {
    int leader = 0;
    float best = 0;
    float runnerUp = 0;
    for (const auto& [team, stays] : data.Teams) {
        const float time = TeamTime(data, team);
        // The runner-up is updated before best is overwritten, so a dethroned leader becomes the
        // runner-up. Times of 50, 80 and 60 make it 0, then 50, then 60, and the second team leads
        // by 20. A team alone leads by its whole time.
        runnerUp = std::max(runnerUp, std::min(time, best));
        if (time < best) continue;
        leader = team;
        best = time;
    }
    return {leader, best - runnerUp};
}

void CapturePointManager::RecalculateTimes() {
    for (const CapturePointData& data : _capturePoints) {
        GameEntity& point = *data.Point;
        // A finished point keeps its owner and value until Reset, which also means that it is
        // captured at most once a round.
        if (data.Teams.Count() > 0 && point.isCapturePoint() && !point.isFinished()) Recalculate(point, LeadIn(data));
    }
}

void CapturePointManager::Recalculate(GameEntity& point, Lead lead) {
    // The owner is replaced only when it changes, so a steady leader doesn't rewrite the component
    // on each step.
    if (!point.hasCurrentOwnerTeamId() || point.currentOwnerTeamId().Value != lead.Team) {
        point.ReplaceCurrentOwnerTeamId(static_cast<uint16_t>(lead.Team));
    }
    point.ReplaceObjectiveValue(lead.Ticks);
    // The component and the team statistic take the lead in ticks, while this call takes it in
    // seconds, the unit of the capture time.
    OnObjectiveValueChanged(point, _timeManager.TickToTime(Engine::ToInteger(lead.Ticks)), CaptureTimeOf(point));
    _teamStatistics.SetValue(lead.Team, GameStatisticKey::Objective, lead.Ticks);

    const auto captureTicks = static_cast<uint16_t>(_timeManager.TimeToTick(CaptureTimeOf(point)));
    // Without the first check a point that has no capture time would be captured at once, since
    // its captureTicks come out as 0.
    if (point.hasObjectiveCaptureTime() && lead.Ticks >= captureTicks) Capture(point, lead, captureTicks);
}

void CapturePointManager::Capture(GameEntity& point, Lead lead, uint16_t captureTicks) {
    using GameCore::Network::Buffers::NetworkBufferWriter;
    point.SetIsFinished(true);
    // The lead may have passed the mark by the time it is looked at, so the excess is taken off:
    // at tick 1000, with a lead of 305 against 300, the end tick is 995.
    const auto endTick =
        static_cast<uint16_t>(captureTicks + _gameManager.GetGameTick() - Engine::ToInteger(lead.Ticks));
    // OnCheckObjective reads these three values in the same order. The owner is already the
    // leading team, as Recalculate sets it before calling here.
    const auto report =
        NetworkBufferWriter::Payload(point.uniqueNetworkId().Value, point.currentOwnerTeamId().Value, endTick);
    _sessionController.NetworkChannel().SendEventToMaster(EventCode::CheckObjective, {}, report, true);
    _teamStatistics.IncreaseBy(lead.Team, GameStatisticKey::Points, 1);
}

void CapturePointManager::Reset() {
    _roundIsOver = false;
    for (CapturePointData& data : _capturePoints) {
        // Teams and open stays go together. Whoever reports stays has to forget its own at the
        // same time, or its next update will name an entity that isn't inside and throw.
        data.Teams.Clear();
        data.Inside.clear();
        GameEntity& point = *data.Point;
        if (!point.isCapturePoint()) continue;  // Destroyed.
        point.ReplaceObjectiveValue(0);
        OnObjectiveValueChanged(point, 0, CaptureTimeOf(point));
        point.SetIsFinished(false);
        point.SetIsContesting(false);
        if (point.hasCurrentOwnerTeamId()) point.RemoveCurrentOwnerTeamId();
    }
}

void CapturePointManager::FinishRound() {
    // The flag is set first, so that master points arriving from now on are adopted on arrival.
    // Those that came earlier are adopted below, after this client's own totals have gone out.
    _roundIsOver = true;
    SendObjectiveTotals();
    if (_masterTeamPoints) AdoptTeamPoints();
}

// The master's points of every team go along, and the others' none.
void CapturePointManager::SendObjectiveTotals() {
    using GameCore::Network::Buffers::NetworkBufferWriter;
    NetworkBufferWriter& buffer = NetworkBufferWriter::GetForShortUse();
    MessagePack::Writer writer(buffer);
    // The message is two arrays, users and then teams. Each header counts pairs, not single
    // values, and OnObjectiveTotals reads it the same way.
    writer.WriteArrayHeader(_countedUsers.size());
    for (const GameCore::Network::UserId user : _countedUsers)
        writer.WriteAll(user, _userStatistics.GetById(user, GameStatisticKey::Objective).Value);
    // The other clients still write an empty array, because the reader expects the second header
    // from everybody.
    const int teams = _sessionController.IsMasterClient() ? _sessionController.SlotManager().TeamCount() : 0;
    writer.WriteArrayHeader(static_cast<size_t>(teams));
    for (int team = 0; team < teams; ++team)
        writer.WriteAll(team, _teamStatistics.GetById(team, GameStatisticKey::Points).Value);
    _sessionController.NetworkChannel().SendEventToOther(EventCode::ObjectiveTotals, {}, buffer.RawWrittenSegment(),
                                                         true);
}

// A client speaks for its own player, and for the bots whose avatars it makes.
bool CapturePointManager::IsManagedBy(GameCore::Network::UserId user, GameCore::Network::UserId sender) const {
    return user == sender || _sessionController.BotManager().IsBotManager(user, sender);
}

void CapturePointManager::OnObjectiveTotals(std::optional<uint8_t>, MessagePack::Reader& reader,
                                            GameCore::Network::UserId sender) {
    for (int i = 0, count = reader.ReadArrayHeader(); i < count; ++i) {
        const auto user = reader.Read<GameCore::Network::UserId>();
        const float seconds = reader.ReadSingle();
        // Both values of the pair have been read by now, so skipping a refused entry leaves the
        // reader at the next one.
        if (!std::isfinite(seconds) || seconds < 0 || !IsManagedBy(user, sender)) {
            DebugLog::WarningFormat(LogCtg::GamePlay, "Objective time {0} of {1} from {2} is refused", seconds, user,
                                    sender);
            continue;
        }
        _userStatistics.SetValue(user, GameStatisticKey::Objective, seconds);
    }

    Engine::OrderedMap<int, float> teamPoints;
    for (int i = 0, count = reader.ReadArrayHeader(); i < count; ++i) {
        const int team = reader.ReadInt32();
        const float points = reader.ReadSingle();
        // One bad or repeated team drops the whole list, so points are never adopted in part. The
        // user times accepted above stay in force.
        if (team < 0 || team >= _sessionController.SlotManager().TeamCount() || !std::isfinite(points) || points < 0 ||
            teamPoints.Contains(team)) {
            DebugLog::WarningFormat(LogCtg::GamePlay, "Objective points {0} of team {1} from {2} are refused", points,
                                    team, sender);
            return;
        }
        teamPoints[team] = points;
    }
    // An empty list is what a client other than the master sends, and a filled one counts only if
    // it comes from the current master.
    if (teamPoints.empty() || sender != _sessionController.MasterPlayerId()) return;
    _masterTeamPoints = std::move(teamPoints);
    if (_roundIsOver) AdoptTeamPoints();
}

// Until this client's own round is over, its captures may still change its points.
void CapturePointManager::AdoptTeamPoints() {
    // Both callers make sure that there are points to adopt. They are cleared afterwards, so one
    // message is applied once.
    for (const auto& [team, points] : *_masterTeamPoints)
        _teamStatistics.SetValue(team, GameStatisticKey::Points, points);
    _masterTeamPoints.reset();
}

void CapturePointManager::OnCheckObjective(std::optional<uint8_t>, MessagePack::Reader& reader,
                                           GameCore::Network::UserId) {
    // Only the master acts on a reported capture. It looks the point up by network id, and a
    // report with an unknown id or a team beyond the team count has no effect.
    if (!_sessionController.IsMasterClient()) return;
    const uint16_t pointId = reader.ReadUInt16();
    const uint16_t team = reader.ReadUInt16();
    reader.ReadUInt16();  // The end tick.
    if (team >= _sessionController.SlotManager().TeamCount()) return;

    for (const CapturePointData& data : _capturePoints) {
        GameEntity& point = *data.Point;
        if (point.hasUniqueNetworkId() && point.uniqueNetworkId().Value == pointId)
            return OnObjectiveFinished(point, team);
    }
}

}
