#include "tests/support/game/player/match_services.h"

#include "game/app/scene_loading/i_scene_loader.h"
#include "game/ecs/systems/system_helpers.h"
#include "game/gameplay/modes/sessions/i_game_manager.h"
#include "game/network/session/session_controller.h"
#include "platform/assets/layers.h"
#include "platform/base/loop.h"
#include "platform/di/project_context.h"

namespace Testing {

using Entities::EntitySystems::AllOf;
using Entities::EntitySystems::Kind;
using GameCore::SessionModes::Game::Interfaces::IGameManager;

// The scene loader of the project's container, and the services of the match last seen, each for as long as its
// container lives: a container made later at the same address is another one.
struct Kept {
    const Di::Container* root = nullptr;
    std::weak_ptr<Di::Container> rootLife;
    GameCore::SceneControllers::ISceneLoader* loader = nullptr;
    std::unique_ptr<MatchServices> match;
};

namespace {

Kept kept;
const Engine::ResetHook resetKept([] { kept = {}; }, Engine::ResetHook::Services);

GameCore::SceneControllers::ISceneLoader& Loader() {
    Di::Container& root = Di::ProjectContext::Root();
    if (kept.root != &root || kept.rootLife.expired()) {
        kept = {.root = &root,
                .rootLife = root.weak_from_this(),
                .loader = &root.Resolve<GameCore::SceneControllers::ISceneLoader>()};
    }
    return *kept.loader;
}

Ecs::Matcher<GameEntity> MatcherOf(MatchServices::Watched watched) {
    using enum MatchServices::Watched;
    switch (watched) {
        case Participants: return AllOf(Kind::Character, Kind::Owner, Kind::TeamIndex);
        case ScoredPoints: return AllOf(Kind::CapturePoint, Kind::SceneObjectId, Kind::Position);
        case Living: return AllOf(Kind::Character, Kind::Owner, Kind::Position).NoneOf(Kind::Died, Kind::Destroy);
        case Owned: return AllOf(Kind::CurrentOwnerTeamId, Kind::Position);
        case CapturePoints:
        case Count: break;
    }
    return AllOf(Kind::CapturePoint, Kind::Position);
}

}

MatchServices::MatchServices(Di::Container& container, IGameManager& game)
    : _container(container),
      _life(container.weak_from_this()),
      _context(container.Resolve<GameContext>()),
      _game(game) {}

MatchServices* MatchServices::Loaded() {
    const auto scene = Loader().SceneController();
    if (!scene || !scene->IsLoaded()) return nullptr;
    Di::Container& container = scene->SceneContainer();
    if (kept.match && &kept.match->_container == &container && !kept.match->_life.expired()) return kept.match.get();
    kept.match.reset();
    IGameManager* game = container.TryResolve<IGameManager>();
    if (!game) return nullptr;
    kept.match = std::make_unique<MatchServices>(container, *game);
    return kept.match.get();
}

MatchServices* MatchServices::RunningRound() {
    MatchServices* match = Loaded();
    return match && match->_game.StateManager().LocalState().IsInState(Common::GameState::RoundActiveStage) ? match
                                                                                                            : nullptr;
}

GameCore::Network::Sessions::Interfaces::ISessionController& MatchServices::Session() {
    if (!_session) _session = &_container.Resolve<GameCore::Network::Sessions::Interfaces::ISessionController>();
    return *_session;
}

std::vector<GameEntity*>& MatchServices::Entities(Watched watched, std::vector<GameEntity*>& buffer) {
    Ecs::Group<GameEntity>*& group = _groups[static_cast<size_t>(watched)];
    if (!group) group = &_context.GetGroup(MatcherOf(watched));
    return group->GetEntities(buffer);
}

uint32_t MatchServices::Walls() {
    if (_walls < 0) _walls = Engine::LayerByName("Environment");
    return 1u << _walls;
}

}
