// The systems that call entities' listeners, one for each observed kind (GamePositionNotifySystem and its like), and
// the installers that place them, by category, in a system group.
#pragma once

#include "game/ecs/model/observed_kind.h"
#include "game/ecs/model/systems/container_entity_extension.h"
#include "platform/ecs/reactive_system.h"

// The listeners sit on the entities, not here: a run gathers entities by the kind's trigger, drops
// those with nobody to tell, and hands the rest to `Observed::Listeners`.
template <class Kind>
class NotifySystem : public Ecs::ReactiveSystem<typename Kind::Entity> {
public:
    using Entity = typename Kind::Entity;
    using Ecs::ReactiveSystem<Entity>::ReactiveSystem;

protected:
    Ecs::CollectorPtr<Entity> GetCollector(Ecs::Context<Entity>& context) override {
        // With the trigger `AddedOrRemoved`, losing the component gathers the entity too.
        return context.CreateCollector(Ecs::Trigger<Entity>(Ecs::Matcher<Entity>().AllOf(Kind::Index), Kind::Trigger));
    }

    // A kind that was added and removed again before the run is dropped here, as there is no value
    // left to read. With `AddedOrRemoved` the entity passes even without the component, since its
    // absence is news as well.
    bool Filter(Entity& entity) override { return Observed::Listeners<Kind>::HasAnythingToTell(entity); }

    void Execute(const Ecs::EntityList<Entity>& entities) override {
        Observed::Listeners<Kind>::Prefetch(entities);
        // `Notify` repeats the filter's check and reads the slots anew, because a listener of an
        // earlier entity may have changed this one since.
        for (Entity* entity : entities) Observed::Listeners<Kind>::Notify(*entity);
    }
};

// `Game` and `Position` give `GamePositionNotifySystem`, built on `Observed::Position`. That
// description's name leaves the context out, so a kind's name can't occur in both lists.
#define OBSERVED_NOTIFY_SYSTEM(Context, Kind, ...)                                  \
    class Context##Kind##NotifySystem final : public NotifySystem<Observed::Kind> { \
    public:                                                                         \
        using NotifySystem::NotifySystem;                                           \
    };
GAME_OBSERVED_KINDS(OBSERVED_NOTIFY_SYSTEM)
INPUT_OBSERVED_KINDS(OBSERVED_NOTIFY_SYSTEM)
#undef OBSERVED_NOTIFY_SYSTEM

template <class TFeature, class... TSystems>
class NotifyInstaller final : public Di::Installer {
public:
    // The fold over the comma binds from left to right, so the order of the type list is the order
    // in which the group runs these systems.
    void InstallBindings(Di::Container& container) override {
        (GameCore::Ecsara::SystemsExtension::Features::ContainerEntityExtension::BindSystem<TSystems, TFeature>(
             container),
         ...);
    }
};

template <class TFeature>
using TamrInstaller = NotifyInstaller<TFeature, GameUsedWeaponEquipmentNotifySystem, GameInteractionTargetNotifySystem>;

template <class TFeature>
using TamrCharacterInstaller = NotifyInstaller<TFeature, GameDiedNotifySystem>;

template <class TFeature>
using TamrObjectiveInstaller = NotifyInstaller<TFeature, GameObjectiveValueNotifySystem>;

template <class TFeature>
using TamrPhysicsInstaller = NotifyInstaller<TFeature, GameMovingNotifySystem>;

// Within one run, speed and direction are told before position, and velocity last.
template <class TFeature>
using TamrTransformInstaller =
    NotifyInstaller<TFeature, GameSpeedNotifySystem, GameLocomotionDirectionNotifySystem, GamePositionNotifySystem,
                    GameRotationNotifySystem, GameScaleNotifySystem, GameScaleMultiplierNotifySystem,
                    GameVelocityNotifySystem>;

// The second system takes the input context, so both contexts must be bound for the group to be
// made.
template <class TFeature>
using TamrUserInterfaceInstaller =
    NotifyInstaller<TFeature, GameShootingNotifySystem, InputControllableAvatarNotifySystem>;

template <class TFeature>
using TamrViewInstaller = NotifyInstaller<TFeature, GameViewVisibilityNotifySystem>;
