/*
 * Gives each of the four modes what sets it apart from the common controller: its traits, the way
 * it closes a round and, for capture points, the scene objects and sensing. Three modes cease fire
 * in FinalizeRound before they hand the callback to the base class, while the simple mode adds no
 * such step. The factory links at the end turn a config into the matching controller, chosen by
 * the config's runtime type.
 */
#include "game/gameplay/modes/controllers/mode_controllers.h"

#include "game/core/logging/debug_log.h"
#include "game/ecs/entities/factory/i_entity_factory.h"
#include "game/ecs/entities/scene_objects/scene_object_manager.h"
#include "game/ecs/entities/users/i_entities_user_context.h"
#include "game/ecs/model/game/game_context.h"
#include "game/ecs/model/game/game_matcher.h"
#include "game/gameplay/combat/damage/i_damage_manager.h"
#include "game/gameplay/modes/controllers/mode_factories.h"
#include "game/gameplay/modes/rules/round_rules.h"
#include "game/network/session/session_controller.h"

namespace GameLayer::Network {

using ::Common::GameState;
using GameCore::Logging::DebugLog;
using GameCore::Logging::LogCtg;
using GameCore::Network::UserId;
using GameCore::SpawnManagement::SpawnConstraint;
namespace Configs = GameModes::Configs;

// Traits that aren't named keep their defaults, so kills decide the round and the HUD has neither
// teams, team score nor capture point.
SimpleGameController::SimpleGameController(const Configs::DevelopersMode::SimpleGameConfig& config,
                                           const ModeServices& services)
    : ModeController(config, services, {.Spawning = SpawnConstraint::PlayerPlace}) {}

// Every client calls this for itself at the end of a round. The order is bullets, then characters,
// then respawns, and nothing is removed from the match except the bullets, which are marked for
// it.
void CeasefireModeController::CeaseFire(Freeze whom) {
    // Entities already marked for destruction are left out, so they aren't marked or frozen again.
    const auto living = [this](const auto& kind) {
        return _gameCtx.GetGroup(GameMatcher::AllOf(kind).NoneOf(GameMatcher::Destroy())).GetEntities();
    };
    for (GameEntity* bullet : living(GameMatcher::Bullet())) bullet->SetIsDestroy(true);
    for (GameEntity* character : living(GameMatcher::Character())) {
        // With LocallyManaged, a client that runs its player and two bots freezes those three
        // characters and leaves the others to their own clients. With Everybody it freezes the
        // remote ones as well.
        if (whom == Freeze::Everybody || character->isLocallyManaged()) character->SetIsFrozen(true);
    }
    // A respawn that came after the loop above would bring in a character that isn't frozen. Each
    // client cancels those of the users it manages.
    for (const UserId user : ManagedUsers()) _services.Entities.GetUserContext(user).CancelAllRespawn();
}

namespace DeathMatch {

// No round statistic is named, so the default applies and the leaders in kills get the point.
DeathMatchController::DeathMatchController(const Configs::DeathMatch::DeathMatchConfig& config,
                                           const ModeServices& services, GameContext& gameCtx,
                                           GameCore::DamageManagement::IDamageManager<GameEntity>& damageManager)
    : CeasefireModeController(config, services, {.Spawning = SpawnConstraint::RandomPlayerPlace}, gameCtx),
      _damageManager(damageManager) {}

// Only the characters this client manages are frozen, unlike in the two team modes.
void DeathMatchController::FinalizeRound(Engine::Callback<> onComplete) {
    CeaseFire(Freeze::LocallyManaged);
    // This is checked after the ceasefire. Records that are left over are logged and don't hold up
    // the end of the round.
    if (_damageManager.HasUnhandledDamageRecords())
        DebugLog::Warning(LogCtg::Damage, "FinalizeRound: Damage has unhandled records");
    // The base class has to receive the callback, since nothing here calls it.
    ModeController::FinalizeRound(std::move(onComplete));
}

// The check comes before the base method destroys the avatars. Records still open at this point
// are logged as an error, where FinalizeRound only warns.
void DeathMatchController::OnGamePlayExit() {
    if (_damageManager.HasUnhandledDamageRecords())
        DebugLog::Error(LogCtg::Damage, "OnGamePlayExit: Damage has unhandled records");
    ModeController::OnGamePlayExit();
}

}

namespace TeamDeathMatch {

// Kills decide the round here too, by default. This is the one mode that shows the team score.
TeamDeathMatchController::TeamDeathMatchController(const Configs::TeamDeathMatch::TeamDeathMatchConfig& config,
                                                   const ModeServices& services, GameContext& gameCtx)
    : CeasefireModeController(config, services,
                              {.Spawning = SpawnConstraint::TeamPlace, .HasTeams = true, .ShowsTeamScore = true},
                              gameCtx) {}

// Remote characters are frozen on this client as well, without waiting for their own clients to do
// it.
void TeamDeathMatchController::FinalizeRound(Engine::Callback<> onComplete) {
    CeaseFire(Freeze::Everybody);
    ModeController::FinalizeRound(std::move(onComplete));
}

}

namespace CapturePoint {

// Rounds are decided by Points instead of the default Kills, so a team with more kills but fewer
// points doesn't get the round's point.
CapturePointModeController::CapturePointModeController(
    const Configs::CapturePoint::CapturePointConfig& config, const ModeServices& services, GameContext& gameCtx,
    GameCore::SceneObjects::ISceneObjectManager& sceneObjectsManager,
    GameCore::Entities::Network::Factories::IEntityFactory<GameEntity>& entityFactory,
    GameObjectiveSystem::CapturePointManager& capturePoints,
    GameCore::SessionModes::Game::Interfaces::IGameManager& gameManager)
    : CeasefireModeController(config, services,
                              {.Spawning = SpawnConstraint::TeamPlace,
                               .RoundStatistic = ::Common::GameStatisticKey::Points,
                               .HasTeams = true,
                               .ShowsCapturePoint = true},
                              gameCtx),
      _sceneObjectsManager(sceneObjectsManager),
      _entityFactory(entityFactory),
      _sensing(capturePoints, gameManager) {}

// Sensing is shut down first, while the base controller it works beside is still intact.
void CapturePointModeController::Dispose() {
    _sensing.Dispose();
    ModeController::Dispose();
}

// A kill that lands while the avatars are being removed would count on some clients only, and spoil the result's proof.
void CapturePointModeController::FinalizeRound(Engine::Callback<> onComplete) {
    CeaseFire(Freeze::Everybody);
    ModeController::FinalizeRound(std::move(onComplete));
}

void CapturePointModeController::OnInitialized() {
    using GameObjectiveSystem::CapturePointSensing;
    // The common watches are added first. The ones below come on top of them and replace none.
    ModeController::OnInitialized();
    Watch(LocalState().WhenEntry(GameState::GameLoaded), this, &CapturePointModeController::OnGameLoaded);
    Watch(LocalState().WhenEntry(GameState::GameInitial), this, &CapturePointModeController::OnGameInitialize);
    // Entry and exit of the same state are paired, so each BeginRound is followed by an EndRound
    // when the stage is left.
    Watch(LocalState().WhenEntry(GameState::RoundActiveStage), &_sensing, &CapturePointSensing::BeginRound);
    Watch(LocalState().WhenExit(GameState::RoundActiveStage), &_sensing, &CapturePointSensing::EndRound);
    // The base class listens to this event too: its handler deals with the old master's avatars
    // and bots, this one with the points.
    _services.Session.MasterPlayerSwitched.Add(this, &CapturePointModeController::OnMasterPlayerSwitched);
}

// The capture rule joins the time rule under the same parent, so the round ends with whichever
// comes first.
void CapturePointModeController::AddRoundRules(IRulesManager& rules, IConditionRule& anyOf) {
    const auto capture = rules.CreateRule<GameModes::GameRules::TeamObjectivePointsRule>();
    capture->Setup(1);
    anyOf.AddRule(capture);
}

// Runs on every client, not just the master, so that a later master also has the objects that
// OnGameInitialize goes through.
void CapturePointModeController::OnGameLoaded() { _sceneObjectsManager.CollectAndRegister(); }

void CapturePointModeController::OnGameInitialize() {
    using GameCore::Entities::Network::Factories::Registry::OwnershipType;
    // Only the master makes these entities. If every client did, each scene object would get one
    // entity per client.
    if (!_services.Session.IsMasterClient()) return;
    for (const auto& object : _sceneObjectsManager.GetAllSceneObjects()) {
        // CreateBlank needs this variable as an argument, but the value isn't used afterwards.
        uint16_t networkId = 0;
        GameEntity& entity =
            _entityFactory.CreateBlank(_services.Session.LocalPlayerId(), OwnershipType::MasterOwnership, networkId);
        // The cast keeps 16 bits, so scene object ids have to stay within 0 to 65535 to remain
        // distinct.
        entity.AddSceneObjectId(static_cast<uint16_t>(object.Id));
        entity.AddSceneObjectData(object);
    }
    // Published once, after every entity has both its id and its data.
    _entityFactory.Publish();
}

// A client that is still in this state has had no begin time, so the old master left before it made the points.
void CapturePointModeController::OnMasterPlayerSwitched(UserId, UserId) {
    // All clients get this event, and the master check inside OnGameInitialize leaves the work to
    // the new master.
    if (LocalState().IsInState(GameState::GameInitial)) OnGameInitialize();
}

}

template <class TConfig, class TController, int Order>
auto GameFactoryLink<TConfig, TController, Order>::Create(
    Di::Container& container, const GameCore::SessionModes::Game::Interfaces::IGameConfig& param)
    -> std::shared_ptr<GameCore::SessionModes::Game::Interfaces::IGameController> {
    // A config of another type gives null, and Create then returns null to say that this link
    // doesn't serve it. The cast also accepts types derived from TConfig, so a link for a derived
    // config would have to be asked before the link for its base.
    const auto* config = dynamic_cast<const TConfig*>(&param);
    // Services are resolved only when the config matches. Constructor parameters beyond these two,
    // such as GameContext, have to come from the container.
    return config ? container.Instantiate<TController>(*config, ModeServices(container)) : nullptr;
}

// Create is defined in this file, where the controllers are complete types, so each link has to be
// instantiated here. The arguments must equal those of the aliases in mode_factories.h, Order
// included, because it is part of the type. A new mode needs its own line, or its factory won't
// link.
template class GameFactoryLink<Configs::DevelopersMode::SimpleGameConfig, SimpleGameController, LastInChain>;
template class GameFactoryLink<Configs::DeathMatch::DeathMatchConfig, DeathMatch::DeathMatchController, FirstInChain>;
template class GameFactoryLink<Configs::TeamDeathMatch::TeamDeathMatchConfig, TeamDeathMatch::TeamDeathMatchController,
                               LastInChain>;
template class GameFactoryLink<Configs::CapturePoint::CapturePointConfig, CapturePoint::CapturePointModeController,
                               FirstInChain>;

}
