// How a mode's room fills: how many play, in which teams, how long the lobby waits, and how many bots come.
#pragma once

#include <string>
#include <vector>

#include "game/core/common/game_states.h"
#include "game/network/core/user_id.h"
#include "platform/assets/asset.h"
#include "platform/base/maths.h"

namespace GameCore::SessionModes::Lobby {

namespace Interfaces {

class ITeamConfig {
public:
    virtual ~ITeamConfig() = default;
    virtual const std::string& TeamName() const = 0;
    virtual Engine::Color TeamColor() const = 0;
};

}

class TeamSettings final : public Interfaces::ITeamConfig {
public:
    STORED_FIELDS(_teamName, _teamColor)

    TeamSettings() = default;
    TeamSettings(std::string teamName, Engine::Color teamColor)
        : _teamName(std::move(teamName)), _teamColor(teamColor) {}

    const std::string& TeamName() const override { return _teamName; }
    Engine::Color TeamColor() const override { return _teamColor; }

private:
    std::string _teamName;
    Engine::Color _teamColor{0, 0, 0, 0};
};

namespace Interfaces {

class ILobbyConfig {
public:
    virtual ~ILobbyConfig() = default;

    virtual int MaxPlayers() const = 0;
    virtual int MinPlayers() const = 0;
    // By team index.
    virtual const std::vector<TeamSettings>& Teams() const = 0;
    virtual bool RejoinSupport() const = 0;
    // Seconds: the long wait once the minimum is there, and the short one before the game.
    virtual float MinReqTimer() const = 0;
    virtual float MaxReqTimer() const = 0;
    // Bots fill the room up to this many participants, players included.
    virtual int MaxBotCount() const = 0;
};

}

class LobbyConfig : public Engine::Asset, public Interfaces::ILobbyConfig {
public:
    STORED_FIELDS(_minPlayers, _maxPlayers, _minReqTimer, _maxReqTimer, _teams, _rejoinSupport, _maxBotCount)

    int MaxPlayers() const final { return _maxPlayers; }
    int MinPlayers() const final { return _minPlayers; }
    const std::vector<TeamSettings>& Teams() const final { return _teams; }
    bool RejoinSupport() const final { return _rejoinSupport; }
    float MinReqTimer() const final { return _minReqTimer; }
    float MaxReqTimer() const final { return _maxReqTimer; }
    int MaxBotCount() const final { return _maxBotCount; }

private:
    int _minPlayers = 2;
    int _maxPlayers = 16;
    float _minReqTimer = 12;
    float _maxReqTimer = 3;
    std::vector<TeamSettings> _teams{{"A", {0, 0, 1, 1}}, {"B", {1, 0, 0, 1}}};
    bool _rejoinSupport = false;
    int _maxBotCount = 0;
};

struct LobbyStateTransition {
    ::Common::LobbyState Source;
    ::Common::LobbyState Destination;
    ::Common::LobbyTrigger Trigger;

    bool IsReentry() const { return Source == Destination; }
    std::string ToString() const;
};

using LobbyStateAction = Engine::Callback<Network::UserId, LobbyStateTransition>;

}
