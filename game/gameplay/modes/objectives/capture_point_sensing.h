// Drives the capture points during a round: each physics step it reports who has entered, stayed in and left their
// trigger volumes, and has the times worked out anew.
#pragma once

#include "game/gameplay/modes/objectives/capture_point_manager.h"

namespace GameLayer::GameObjectiveSystem {

class CapturePointSensing final : public Engine::Tracked {
public:
    CapturePointSensing(CapturePointManager& points,
                        GameCore::SessionModes::Game::Interfaces::IGameManager& gameManager)
        : _points(points), _gameManager(gameManager) {}

    // Every round starts with untaken points.
    void BeginRound();
    void EndRound();
    void Dispose() { _steps.Dispose(); }

private:
    struct Stay {
        Ecs::Handle<GameEntity> Point;
        Ecs::Handle<GameEntity> Avatar;
        uint16_t StartTick;
    };

    void Step();
    void ReportStays(uint16_t tick);
    void ReportEntries(GameEntity& point, uint16_t tick);

    CapturePointManager& _points;
    GameCore::SessionModes::Game::Interfaces::IGameManager& _gameManager;
    std::vector<Stay> _stays;
    Engine::Subscription _steps;
};

}
