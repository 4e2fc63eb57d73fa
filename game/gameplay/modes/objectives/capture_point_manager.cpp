#include "game/gameplay/modes/objectives/capture_point_manager.h"

#include "game/core/logging/debug_log.h"
#include "game/ecs/model/game/game_entity.h"
#include "game/gameplay/modes/sessions/i_game_manager.h"
#include "game/network/core/network_buffer_writer.h"
#include "game/network/session/session_controller.h"

namespace GameLayer::GameObjectiveSystem {

using ::Common::GameStatisticKey;
using ::Common::Network::EventCode;
using GameCore::Logging::DebugLog;
using GameCore::Logging::LogCtg;

namespace {

float CaptureTimeOf(const GameEntity& point) {
    return point.hasObjectiveCaptureTime() ? point.objectiveCaptureTime().Value : 0;
}

}

auto CapturePointManager::CapturePointData::FindInside(const GameEntity& entity)
    -> std::vector<CaptureEntityData>::iterator {
    return std::ranges::find_if(Inside, [&](const CaptureEntityData& stay) { return stay.Entity.Get() == &entity; });
}

bool CapturePointManager::CapturePointData::IsContested() const {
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
    if (Find(capturePointEntity)) {
        DebugLog::WarningFormat(LogCtg::GameSpace, "Objective entity (capture point) {0} already registered.",
                                capturePointEntity);
        return false;
    }
    _capturePoints.push_back({&capturePointEntity});
    return true;
}

bool CapturePointManager::UnregisterPoint(GameEntity& capturePointEntity) {
    return std::erase_if(_capturePoints,
                         [&](const CapturePointData& data) { return data.Point.Get() == &capturePointEntity; }) > 0;
}

CapturePointManager::CapturePointData* CapturePointManager::Find(const GameEntity& point) {
    for (CapturePointData& data : _capturePoints) {
        if (data.Point.Get() == &point) return &data;
    }
    return nullptr;
}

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
    if (!data->Teams.Contains(team)) data->Teams[team] = {};
    data->Inside.push_back({&entity, entity.owner().Id, team, startTick});
    trigger.SetIsContesting(data->IsContested());
}

void CapturePointManager::OnEntityUpdate(GameEntity& trigger, GameEntity& entity, uint16_t contractTick) {
    CapturePointData* data = FindReported(trigger, "EntityUpdate");
    if (!data) return;
    const auto stay = data->FindInside(entity);
    if (stay == data->Inside.end()) throw Engine::KeyNotFoundError();

    const int elapsed = contractTick - std::exchange(stay->CurrentTick, contractTick);
    _userStatistics.IncreaseBy(stay->User, GameStatisticKey::Objective, _timeManager.TickToTime(elapsed));
}

void CapturePointManager::OnEntityLeft(GameEntity& trigger, GameEntity& entity, uint16_t endTick) {
    CapturePointData* data = FindReported(trigger, "EntityLeft");
    if (!data) return;
    const auto stay = data->FindInside(entity);
    if (stay == data->Inside.end()) throw Engine::InvalidOperationError("Left entity is invalid");

    data->Teams[stay->Team].TimeTree.InsertInterval(stay->StartTick, endTick);
    data->Inside.erase(stay);
    trigger.SetIsContesting(data->IsContested());
}

// The union of the stays that have ended and of those still going on, so that overlapping presence counts once.
float CapturePointManager::TeamTime(const CapturePointData& data, int team) {
    _scratchTree = data.Teams.At(team).TimeTree;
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
        if (!data.Teams.empty() && point.isCapturePoint() && !point.isFinished()) Recalculate(point, LeadIn(data));
    }
}

void CapturePointManager::Recalculate(GameEntity& point, Lead lead) {
    if (!point.hasCurrentOwnerTeamId() || point.currentOwnerTeamId().Value != lead.Team) {
        point.ReplaceCurrentOwnerTeamId(static_cast<uint16_t>(lead.Team));
    }
    point.ReplaceObjectiveValue(lead.Ticks);
    OnObjectiveValueChanged(point, _timeManager.TickToTime(Engine::ToInteger(lead.Ticks)), CaptureTimeOf(point));
    _teamStatistics.SetValue(lead.Team, GameStatisticKey::Objective, lead.Ticks);

    const auto captureTicks = static_cast<uint16_t>(_timeManager.TimeToTick(CaptureTimeOf(point)));
    if (point.hasObjectiveCaptureTime() && lead.Ticks >= captureTicks) Capture(point, lead, captureTicks);
}

void CapturePointManager::Capture(GameEntity& point, Lead lead, uint16_t captureTicks) {
    using GameCore::Network::Buffers::NetworkBufferWriter;
    point.SetIsFinished(true);
    const auto endTick =
        static_cast<uint16_t>(captureTicks + _gameManager.GetGameTick() - Engine::ToInteger(lead.Ticks));
    const auto report =
        NetworkBufferWriter::Payload(point.uniqueNetworkId().Value, point.currentOwnerTeamId().Value, endTick);
    _sessionController.NetworkChannel().SendEventToMaster(EventCode::CheckObjective, {}, report, true);
    _teamStatistics.IncreaseBy(lead.Team, GameStatisticKey::Points, 1);
}

void CapturePointManager::Reset() {
    for (CapturePointData& data : _capturePoints) {
        data.Teams.clear();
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

void CapturePointManager::OnCheckObjective(std::optional<uint8_t>, MessagePack::Reader& reader,
                                           GameCore::Network::UserId) {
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
