// The running match, from the loading of its map until its result has been reported.
#pragma once

#include "game/gameplay/modes/controllers/i_game_controller.h"

namespace GameCore::SessionModes::Game::Interfaces {

class IGameResult;

class IGameManager {
public:
    virtual ~IGameManager() = default;

    virtual IGameController& Controller() const = 0;
    // Only players have a machine, and only those who were in the room when the map was loaded.
    virtual GameStates& StateManager() = 0;
    virtual const IGameConfig& Config() const = 0;
    virtual const IGameResult& GameResult() const = 0;
    // Not supported: always throws.
    virtual std::string GetCurrentMapName() const = 0;

    virtual void Initialize() = 0;
    // For the scene's controller to call, after the mode's InitUi.
    virtual void GameSceneIsLoaded() = 0;
    // Physics steps and seconds since the game's begin. Before it, the time is negative.
    virtual uint16_t GetGameTick(float offset = 0) const = 0;
    virtual float GetGameTime() const = 0;
    // Takes the local player out of the game; false when it is out already.
    virtual bool EndGame() = 0;
};

}
