// Small parts of a scene that switch on and off as actors come and go.
#pragma once

#include <vector>

#include "game/ecs/entities/views/i_view.h"
#include "platform/assets/wired_event.h"
#include "platform/ecs/handle.h"
#include "platform/render/particle_system.h"

class GameEntity;

namespace GameLayer::Interaction::Units {

class IInteractionActor {
public:
    virtual ~IInteractionActor() = default;
    virtual int PlayerId() const = 0;
};

class IInteraction {
public:
    virtual ~IInteraction() = default;
    virtual void Enter(IInteractionActor& actor) = 0;
    virtual void Exit(IInteractionActor& actor) = 0;
};

class IInteractionUnit {
public:
    virtual ~IInteractionUnit() = default;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
};

// The virtual base leaves a view with a single IEntityViewComponent part, even if it also inherits
// that interface virtually by another path.
class IInteractionUnitComponent : public IInteractionUnit,
                                  public virtual GameCore::Entities::Views::IEntityViewComponent {
public:
    virtual void AddActor(GameEntity& actor) = 0;
    virtual void RemoveActor(GameEntity& actor) = 0;
};

// Holds each actor at most once. Subclasses react in the two hooks, which run after the list has
// changed and are not called for a refused add or remove.
class InteractionUnitEntityView : public Engine::Component, public IInteractionUnitComponent {
public:
    void AddActor(GameEntity& actor) override;
    void RemoveActor(GameEntity& actor) override;

protected:
    virtual void OnActorAdded(GameEntity& actor) {}
    virtual void OnActorRemoved(GameEntity& actor) {}

    // Handles rather than pointers, so that a listed actor is not reused while it is here.
    std::vector<Ecs::Handle<GameEntity>> Actors;
};

// Emits while anybody is there.
class ParticleInteractiveUnitEntity final : public InteractionUnitEntityView {
public:
    void Activate() override;
    void Deactivate() override;

    STORED_FIELDS(_particles, _includeChild)

private:
    void OnAwake() override;
    // Runs for every added actor, not only the first. With two actors Activate is called twice,
    // but Deactivate once, after the second has left.
    void OnActorAdded(GameEntity& actor) override { Activate(); }
    void OnActorRemoved(GameEntity& actor) override;

    Engine::Ref<Engine::ParticleSystem> _particles;
    // Chooses between Play and Stop when true, and PlayAlone and StopAlone when false.
    bool _includeChild = true;
};

// A switch that each entry flips.
class SimpleInteraction final : public IInteraction {
public:
    explicit SimpleInteraction(Engine::Ref<IInteractionUnit> unit) : _unit(std::move(unit)) {}

    void Enter(IInteractionActor& actor) override;
    // Leaving changes nothing, so the unit keeps its state until the next Enter.
    void Exit(IInteractionActor& actor) override {}

private:
    Engine::Ref<IInteractionUnit> _unit;
    // The switch's own record, not read back from the unit. If other code activates or deactivates
    // the unit, the next Enter still follows this flag.
    bool _switched = false;
};

// Does whatever the scene wired to it.
class ViewInteractionActivator final : public Engine::Component, public IInteractionUnit {
public:
    void Activate() override { _activate(); }
    void Deactivate() override { _deactivate(); }

    STORED_FIELDS(_activate, _deactivate)

private:
    Engine::WiredEvent<> _activate;
    Engine::WiredEvent<> _deactivate;
};

}
