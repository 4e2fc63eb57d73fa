// What the scripted player reads of a match every frame, found once for each match's container rather than asked of
// the containers and the context again each frame. The services are single instances that live as long as the
// container, and the context keeps its groups as long as it lives.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "game/ecs/model/game/game_context.h"

namespace Di {
class Container;
}
namespace GameCore::SessionModes::Game::Interfaces {
class IGameManager;
}
namespace GameCore::Network::Sessions::Interfaces {
class ISessionController;
}

namespace Testing {

class MatchServices {
public:
    // The groups that the player watches.
    enum class Watched {
        Participants,   // characters with an owner and a team
        ScoredPoints,   // capture points with their scene ids and places
        Living,         // characters with an owner and a place, neither dead nor going
        Owned,          // whatever has an owning team and a place
        CapturePoints,  // capture points with places
        Count
    };

    // Those of the match whose scene is loaded; null in any other scene, and while one loads.
    static MatchServices* Loaded();
    // The same while a round is on.
    static MatchServices* RunningRound();

    MatchServices(Di::Container& container, GameCore::SessionModes::Game::Interfaces::IGameManager& game);

    Di::Container& Container() const { return _container; }
    GameContext& Context() const { return _context; }
    GameCore::SessionModes::Game::Interfaces::IGameManager& Game() const { return _game; }
    GameCore::Network::Sessions::Interfaces::ISessionController& Session();

    // The group's entities, into the buffer. The group is made at its first use, as asking the context would.
    std::vector<GameEntity*>& Entities(Watched watched, std::vector<GameEntity*>& buffer);
    // The mask of the environment's layer.
    uint32_t Walls();

private:
    Di::Container& _container;
    std::weak_ptr<Di::Container> _life;
    GameContext& _context;
    GameCore::SessionModes::Game::Interfaces::IGameManager& _game;
    GameCore::Network::Sessions::Interfaces::ISessionController* _session = nullptr;
    std::array<Ecs::Group<GameEntity>*, static_cast<size_t>(Watched::Count)> _groups{};
    int _walls = -1;
};

}
