// A mode's rounds, its maps, and the titles of its result screen.
#pragma once

#include <string>
#include <vector>

#include "game/core/common/game_results.h"
#include "game/settings/data/resources_data_base.h"
#include "platform/base/maths.h"

namespace GameCore::SessionModes::Game {

namespace Interfaces {

// A read-only view of a mode's round rules. It is polymorphic because a controller is chosen by
// the object's real class, and GameControllerBase then works through this interface alone.
class IGameConfig {
public:
    virtual ~IGameConfig() = default;

    // Seconds from the master's decision to the begin of the game, and of each later round.
    virtual float RoundBeginDelay() const = 0;
    virtual float MaxRoundsDuration() const = 0;
    // The points that win the match.
    virtual int BestOfRounds() const = 0;
};

}

// Holds the values that the modes share. The getters are final, so a mode's subclass can add
// fields but cannot change how these three are read.
class GameConfig : public Engine::Asset, public Interfaces::IGameConfig {
public:
    STORED_FIELDS(_beforeStartGameDelay, _bestOf, _roundsDuration)

    float RoundBeginDelay() const final { return _beforeStartGameDelay; }
    float MaxRoundsDuration() const final { return _roundsDuration; }
    int BestOfRounds() const final { return _bestOf; }

private:
    float _beforeStartGameDelay = 0;
    // Counts points, not rounds played. With 2, NextRound goes on while the best score is 1 and
    // stops once it is 2, so a match at 1:1 gets a third round.
    int _bestOf = 2;
    float _roundsDuration = 0;
};

class GameMapInfo {
public:
    STORED_FIELDS(_mapName, _sceneName, _additiveScenes)

    const std::string& MapName() const { return _mapName; }
    const std::string& SceneName() const { return _sceneName; }
    // A reference into this entry, so it must not outlive the entry. The list is empty by default.
    const std::vector<std::string>& AdditiveScenes() const { return _additiveScenes; }

private:
    std::string _mapName;
    std::string _sceneName;
    std::vector<std::string> _additiveScenes;
};

// By map key.
class GameMapData final : public ResourcesSystem::ResourcesDataBase<std::string, GameMapInfo> {};

class GameOverInfo {
public:
    STORED_FIELDS(_localizationKey, _firstColor, _secondColor)

    GameOverInfo() = default;
    // Declaring this constructor suppresses the implicit default one, which is why that is
    // declared explicitly above.
    GameOverInfo(std::string localizationKey, Engine::Color firstColor, Engine::Color secondColor)
        : _localizationKey(std::move(localizationKey)), _firstColor(firstColor), _secondColor(secondColor) {}

    const std::string& LocalizationKey() const { return _localizationKey; }
    Engine::Color FirstColor() const { return _firstColor; }
    Engine::Color SecondColor() const { return _secondColor; }

private:
    std::string _localizationKey;
    Engine::Color _firstColor{};
    Engine::Color _secondColor{};
};

// Keyed by the match result. Unlike GameMapData it is not final, because each mode derives its own
// class from it.
class GameOverConfig : public ResourcesSystem::ResourcesDataBase<::Common::GameResultState, GameOverInfo> {};

}
