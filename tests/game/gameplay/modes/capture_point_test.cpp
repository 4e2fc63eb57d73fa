/*
 * Reports avatars entering, staying in and leaving a capture point straight to its manager, with
 * hand-picked ticks in place of physics. The manager turns these reports into each team's time
 * inside and the lead between teams when RecalculateTimes runs. The fixture listens to the manager
 * and records which team takes the point. Forged network reports are sent as well, to show that
 * they change nothing.
 */
#include "game/ecs/model/game/game_context.h"
#include "game/gameplay/modes/objectives/capture_point_manager.h"
#include "game/network/core/network_buffer_writer.h"
#include "tests/game/gameplay/modes/match_rig.h"

namespace GameCore::SessionModes {
namespace {

using GameLayer::GameObjectiveSystem::CapturePointManager;

class CapturePoints : public MatchRig,
                      public Engine::Tracked,
                      public GameObjectivesSystem::IObjectiveListener<GameEntity> {
protected:
    void SetUp() override {
        _match = &OpenMap(Join("1", "capture_point"));
        _match->Resolve<Game::Interfaces::IGameManager>().GameSceneIsLoaded();
        _points = _match->Instantiate<CapturePointManager>();
        _points->AddListener(this, 0);
        _point.SetIsCapturePoint(true);
        // The forged reports below rely on this id: 8 misses the point, while 7 names it but with
        // a team that isn't playing.
        _point.AddUniqueNetworkId(7);
        // The tests work in ticks: a lead of 180 doesn't yet take the point and 200 does, so 4
        // here equals 200 ticks.
        _point.AddObjectiveCaptureTime(4);
        ASSERT_TRUE(_points->RegisterPoint(_point));
    }

    void OnObjectiveValueChanged(GameEntity&, float, float) override {}
    void OnObjectiveFinished(GameEntity&, uint16_t teamId) override { _captors.push_back(teamId); }

    // The entry tick is also the bot's number, so avatars need different ticks to have different
    // owners.
    GameEntity& Arrive(int team, uint16_t tick) {
        GameEntity& avatar = _world.CreateEntity();
        avatar.AddOwner(Network::UserId(Network::UserTag::Bot, tick));
        avatar.AddTeamIndex(team);
        _points->OnEntityEntered(_point, avatar, tick);
        return avatar;
    }

    // ticksInside counts from the avatar's own entry and is not an absolute tick. The lead is only
    // current after RecalculateTimes.
    float LeadAfter(GameEntity& avatar, uint16_t ticksInside) {
        _points->OnEntityUpdate(_point, avatar, ticksInside);
        _points->RecalculateTimes();
        return _point.objectiveValue().Value;
    }

    GameContext _world;
    // Must be declared after _world, which creates it.
    GameEntity& _point = _world.CreateEntity();
    Di::Container* _match = nullptr;
    std::shared_ptr<CapturePointManager> _points;
    // Gets one entry for every finish, so it shows the team as well as how often the point was
    // taken.
    std::vector<int> _captors;
};

TEST_F(CapturePoints, OverlappingPresenceCountsOnce) {
    GameEntity& stays = Arrive(0, 100);
    GameEntity& second = Arrive(0, 150);
    GameEntity& third = Arrive(0, 160);
    _points->OnEntityLeft(_point, second, 200);
    _points->OnEntityLeft(_point, third, 210);
    // The first avatar is inside from tick 100 to 250, which covers 150 to 200 and 160 to 210. The
    // team gets 150, not 150 + 50 + 50 = 250.
    EXPECT_EQ(LeadAfter(stays, 150), 150);
    EXPECT_THROW(_points->OnEntityLeft(_point, third, 250), Engine::InvalidOperationError);
}

TEST_F(CapturePoints, ALeadOfTheCaptureTimeTakesThePointOnce) {
    GameEntity& rival = Arrive(0, 0);
    GameEntity& captor = Arrive(1, 1);
    EXPECT_TRUE(_point.isContesting());
    _points->OnEntityLeft(_point, rival, 120);
    EXPECT_FALSE(_point.isContesting());
    // The rival was inside for 120 ticks: 300 - 120 = 180, then 320 - 120 = 200 takes the point.
    // At 400 the difference would be 280, but the value stays at 200.
    EXPECT_EQ(LeadAfter(captor, 300), 180);
    EXPECT_FALSE(_point.isFinished());
    EXPECT_EQ(LeadAfter(captor, 320), 200);
    EXPECT_EQ(LeadAfter(captor, 400), 200);

    // Reports of another entity, or for a team that is not playing, are not passed on.
    auto& channel = _match->Resolve<Network::Interfaces::ICommonEventChannel>();
    for (const auto& [id, team] : {std::pair{8, 0}, {7, 2}}) {
        channel.SendEventToMaster(::Common::Network::EventCode::CheckObjective, {},
                                  Network::Buffers::NetworkBufferWriter::Payload(id, team, 0), true);
    }
    Engine::Loop::RunFor(0.5f);
    EXPECT_EQ(_captors, std::vector{1});
    auto& teams = _match->Resolve<CommonGameStatistics::GameStatistics::ITeamsStatisticsManager>();
    EXPECT_EQ(teams.GetById(1, ::Common::GameStatisticKey::Points).Value, 1);

    _points->Reset();
    EXPECT_FALSE(_point.isFinished() || _point.hasCurrentOwnerTeamId());
}

}
}
