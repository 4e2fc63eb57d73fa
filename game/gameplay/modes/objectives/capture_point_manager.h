// Works out who holds each capture point. A team's time is how long it has had anybody inside; the point falls to the
// team whose lead over the runner-up reaches the capture time. Every client decides this from its own world.
#pragma once

#include <optional>
#include <ranges>

#include "game/collections/custom_dictionary.h"
#include "game/core/structures/time_interval_tree.h"
#include "game/gameplay/modes/objectives/objective_manager.h"
#include "game/gameplay/modes/statistics/game_statistics.h"
#include "platform/base/ordered_map.h"
#include "platform/ecs/handle.h"

class GameEntity;

namespace GameCore::Network::NetworkTime {
class INetworkTimeManager;
}
namespace GameCore::SessionModes::Game::Interfaces {
class IGameManager;
}

namespace GameLayer::GameObjectiveSystem {

class CapturePointManager final
    : public GameCore::GameObjectivesSystem::CapturePoint::CapturePointManagerBase<GameEntity>,
      public GameCore::GameObjectivesSystem::ICapturePointManager<GameEntity> {
public:
    CapturePointManager(GameCore::Network::Sessions::Interfaces::ISessionController& sessionController,
                        GameCore::CommonGameStatistics::GameStatistics::IUserStatisticsManager& userStatistics,
                        GameCore::CommonGameStatistics::GameStatistics::ITeamsStatisticsManager& teamStatistics,
                        GameCore::SessionModes::Game::Interfaces::IGameManager& gameManager,
                        GameCore::Network::NetworkTime::INetworkTimeManager& timeManager);

    // The registered points, in order of registration.
    auto Points() const {
        return std::views::transform(_capturePoints, [](const CapturePointData& data) { return data.Point.Get(); });
    }

    void SetActive(bool active) override;
    bool RegisterPoint(GameEntity& capturePointEntity) override;
    bool UnregisterPoint(GameEntity& capturePointEntity) override;
    void OnEntityEntered(GameEntity& trigger, GameEntity& entity, uint16_t startTick) override;
    void OnEntityUpdate(GameEntity& trigger, GameEntity& entity, uint16_t contractTick) override;
    void OnEntityLeft(GameEntity& trigger, GameEntity& entity, uint16_t endTick) override;
    void RecalculateTimes() override;
    void Reset() override;

    // Each client sees the others' avatars enter and leave a little late, and may see a capture that the others do
    // not. So when its round's action is over it tells the others the time inside of the avatars that it manages, the
    // only ones it counts, and the master tells them every team's points, which they take once their own action is
    // over. All of it comes before that client's finish of the round, which everybody waits for, so every client proves
    // and reports the same figures.
    void FinishRound();

private:
    // The user and the team are noted on entry: by the time an avatar leaves it may have been destroyed.
    struct CaptureEntityData {
        Ecs::Handle<GameEntity> Entity;
        GameCore::Network::UserId User;
        int Team;
        uint16_t StartTick;
        uint16_t CurrentTick = 0;  // Its time inside so far.
    };

    struct CaptureTeamData {
        Utility::Structures::TimeIntervalTree TimeTree{16};  // The stays that have ended.
    };

    struct CapturePointData {
        Ecs::Handle<GameEntity> Point;
        Utility::Collections::CustomDictionary<int, CaptureTeamData> Teams = {};  // In order of first entry.
        std::vector<CaptureEntityData> Inside = {};

        std::vector<CaptureEntityData>::iterator FindInside(const GameEntity& entity);
        bool IsContested() const;
    };

    struct Lead {
        int Team;
        float Ticks;
    };

    CapturePointData* Find(const GameEntity& point);
    CapturePointData* FindReported(GameEntity& trigger, std::string_view report);
    float TeamTime(const CapturePointData& data, int team);
    Lead LeadIn(const CapturePointData& data);
    void Recalculate(GameEntity& point, Lead lead);
    void Capture(GameEntity& point, Lead lead, uint16_t captureTicks);
    void OnCheckObjective(std::optional<uint8_t> subCode, MessagePack::Reader& reader,
                          GameCore::Network::UserId sender);
    void OnObjectiveTotals(std::optional<uint8_t> subCode, MessagePack::Reader& reader,
                           GameCore::Network::UserId sender);
    bool IsManagedBy(GameCore::Network::UserId user, GameCore::Network::UserId sender) const;
    void SendObjectiveTotals();
    void AdoptTeamPoints();

    GameCore::Network::Sessions::Interfaces::ISessionController& _sessionController;
    GameCore::CommonGameStatistics::GameStatistics::IUserStatisticsManager& _userStatistics;
    GameCore::CommonGameStatistics::GameStatistics::ITeamsStatisticsManager& _teamStatistics;
    GameCore::SessionModes::Game::Interfaces::IGameManager& _gameManager;
    GameCore::Network::NetworkTime::INetworkTimeManager& _timeManager;
    std::vector<CapturePointData> _capturePoints;
    // Whose time inside this client has counted, in order of first entry.
    std::vector<GameCore::Network::UserId> _countedUsers;
    std::optional<Engine::OrderedMap<int, float>> _masterTeamPoints;
    bool _roundIsOver = false;
    Utility::Structures::TimeIntervalTree _scratchTree;
};

}
