// The configuration classes of the four modes. It is their type that chooses a mode's controllers.
#pragma once

#include "game/gameplay/modes/configs/game_config.h"
#include "game/gameplay/modes/configs/lobby_config.h"

namespace GameLayer::GameModes::Configs::DevelopersMode {
class SimpleGameConfig final : public GameCore::SessionModes::Game::GameConfig {};
// No lobby link names this class. It is served by the link for LobbyConfig, its base, which
// accepts it through dynamic_cast.
class SimpleLobbyConfig final : public GameCore::SessionModes::Lobby::LobbyConfig {};
class SimpleGameOverConfig final : public GameCore::SessionModes::Game::GameOverConfig {};
}

namespace GameLayer::GameModes::Configs::DeathMatch {
class DeathMatchConfig final : public GameCore::SessionModes::Game::GameConfig {};
// Empty, yet needed as a distinct type: a lobby link matches on exactly this class, so merging it
// with another mode's would merge their choice of controller.
class DeathMatchLobbyConfig final : public GameCore::SessionModes::Lobby::LobbyConfig {};
class DeathMatchGameOverConfig final : public GameCore::SessionModes::Game::GameOverConfig {};
}

namespace GameLayer::GameModes::Configs::TeamDeathMatch {
class TeamDeathMatchConfig final : public GameCore::SessionModes::Game::GameConfig {};
class TeamDeathMatchLobbyConfig final : public GameCore::SessionModes::Lobby::LobbyConfig {};
class TdmGameOverConfig final : public GameCore::SessionModes::Game::GameOverConfig {};
}

namespace GameLayer::GameModes::Configs::CapturePoint {
// The only game configuration here with a field of its own. IGameConfig does not offer that field,
// so code that needs it must hold this type.
class CapturePointConfig final : public GameCore::SessionModes::Game::GameConfig {
public:
    // Names the base because the delay, points and duration are listed there, not here.
    STORED_FIELDS_WITH(GameConfig, _attackTeamIndex)

    int AttackTeamIndex() const { return _attackTeamIndex; }

private:
    int _attackTeamIndex = 0;
};
class CapturePointLobbyConfig final : public GameCore::SessionModes::Lobby::LobbyConfig {};
class CapturePointGameOverConfig final : public GameCore::SessionModes::Game::GameOverConfig {};
}
