// The description of a mode, and the table of all modes by their key.
#pragma once

#include "game/gameplay/modes/configs/game_config.h"
#include "game/gameplay/modes/configs/lobby_config.h"

namespace Engine {
class Sprite;
}

namespace GameCore::SessionModes {

class GameModeInfo {
public:
    STORED_FIELDS(_modeSortIdx, _quickPlayCoef, _modeName, _modeDescription, _modeScoreKey, _icon, _mapKeys,
                  _lobbyConfig, _gameConfig, _gameOverConfig, _developOnly)

    int ModeSortIdx() const { return _modeSortIdx; }
    // The mode's weight when a search for any mode has to create a room.
    float QuickPlayCoef() const { return _quickPlayCoef; }
    // These two are text keys.
    const std::string& ModeName() const { return _modeName; }
    const std::string& ModeDescription() const { return _modeDescription; }
    // Names the backend's score multipliers.
    const std::string& ModeScoreKey() const { return _modeScoreKey; }
    const Engine::Ref<Engine::Sprite>& Icon() const { return _icon; }
    const std::vector<std::string>& MapKeys() const { return _mapKeys; }
    // The classes of these two choose the mode's controllers.
    const Lobby::Interfaces::ILobbyConfig& LobbyConfig() const { return *_lobbyConfig; }
    const Game::Interfaces::IGameConfig& Config() const { return *_gameConfig; }
    const Game::GameOverConfig& GameOverConfig() const { return *_gameOverConfig; }
    bool DevelopOnly() const { return _developOnly; }

private:
    int _modeSortIdx = 0;
    float _quickPlayCoef = 0;
    std::string _modeName;
    std::string _modeDescription;
    std::string _modeScoreKey;
    Engine::Ref<Engine::Sprite> _icon;
    std::vector<std::string> _mapKeys;
    Engine::Ref<Lobby::LobbyConfig> _lobbyConfig;
    Engine::Ref<Game::GameConfig> _gameConfig;
    Engine::Ref<Game::GameOverConfig> _gameOverConfig;
    bool _developOnly = false;
};

class GameModeData final : public ResourcesSystem::ResourcesDataBase<std::string, GameModeInfo> {};

class GameStatisticsInfo {
public:
    STORED_FIELDS(_name, _icon)

    const std::string& Name() const { return _name; }
    const Engine::Ref<Engine::Sprite>& Icon() const { return _icon; }

private:
    std::string _name;
    Engine::Ref<Engine::Sprite> _icon;
};

// Names and pictures, by a statistic's number.
class GameStatisticsData final : public ResourcesSystem::ResourcesDataBase<uint16_t, GameStatisticsInfo> {
public:
    STORED_FIELDS_WITH(ResourcesDataBase, _fallbackInfo)

    const GameStatisticsInfo& GetInfo(uint16_t key) const {
        const GameStatisticsInfo* info = Find(key);
        return info ? *info : _fallbackInfo;
    }

private:
    GameStatisticsInfo _fallbackInfo;
};

}
