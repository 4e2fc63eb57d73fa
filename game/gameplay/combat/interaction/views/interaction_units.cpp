/*
 * Keeps the actors of a unit and switches the unit's effect as they come and go. AddActor and
 * RemoveActor refuse duplicates and strangers with a warning, and otherwise change the list before
 * they call the hook. The particle unit depends on that order: its hook stops the effect once the
 * list is empty.
 */
#include "game/gameplay/combat/interaction/views/interaction_units.h"

#include "game/core/logging/debug_log.h"
#include "game/ecs/model/game/game_entity.h"
#include "platform/assets/registry.h"

namespace GameLayer::Interaction::Units {

using GameCore::Logging::DebugLog;
using GameCore::Logging::LogCtg;

void InteractionUnitEntityView::AddActor(GameEntity& actor) {
    if (std::count(Actors.begin(), Actors.end(), &actor) > 0)
        return DebugLog::WarningFormat(LogCtg::GamePlay, "Trying to add already existed actor {0}", actor);
    Actors.emplace_back(actor);
    OnActorAdded(actor);
}

void InteractionUnitEntityView::RemoveActor(GameEntity& actor) {
    if (std::erase(Actors, &actor) == 0)
        return DebugLog::WarningFormat(LogCtg::GamePlay, "Trying to remove non existed actor {0}", actor);
    OnActorRemoved(actor);
}

void ParticleInteractiveUnitEntity::OnAwake() {
    // A particle system set in the scene wins over the search. If neither gives one, the component
    // destroys itself, because Activate and Deactivate use _particles without a check.
    if (!_particles) _particles = GetComponentInChildren<Engine::ParticleSystem>();
    if (_particles) return;
    DebugLog::Warning(LogCtg::Interactive, "ParticleInteractiveUnitEntity without particles will be destroyed");
    Engine::Destroy(this);
}

void ParticleInteractiveUnitEntity::Activate() { _includeChild ? _particles->Play() : _particles->PlayAlone(); }

// The particles that are alive fade out.
void ParticleInteractiveUnitEntity::Deactivate() { _includeChild ? _particles->Stop() : _particles->StopAlone(); }

void ParticleInteractiveUnitEntity::OnActorRemoved(GameEntity&) {
    if (Actors.empty()) Deactivate();
}

void SimpleInteraction::Enter(IInteractionActor&) {
    // Any actor flips the switch: the first entry activates the unit, the second deactivates it,
    // whoever makes them.
    if (_switched)
        _unit->Deactivate();
    else
        _unit->Activate();
    _switched = !_switched;
}

REGISTER_TYPE(ParticleInteractiveUnitEntity)
REGISTER_TYPE(ViewInteractionActivator)

}
