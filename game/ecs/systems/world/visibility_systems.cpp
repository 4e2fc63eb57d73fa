/*
 * Sorts characters into observers and observables by ownership, then compares the positions of the
 * two groups and hides each observable that has no observer in range. The marker systems have to
 * run first, because the groups that Execute reads are built on their marks.
 */
#include "game/ecs/systems/world/visibility_systems.h"

namespace Entities::EntitySystems::Visibility {

VisibilityObservableMarkerSystem::VisibilityObservableMarkerSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::Character)) {}

void VisibilityObservableMarkerSystem::Process(GameEntity& character) {
    character.SetIsVisibilityObservable(!character.isLocallyOwned());
}

VisibilityObserverMarkerSystem::VisibilityObserverMarkerSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::Character)) {}

void VisibilityObserverMarkerSystem::Process(GameEntity& character) {
    character.SetIsVisibilityObserver(character.isLocallyOwned());
}

VisibilityRecognizedMarkerSystem::VisibilityRecognizedMarkerSystem(
    GameContext& context, Config<AvatarVisibilityConfiguration> visibilityConfig)
    : _observerGroup(context.GetGroup(AllOf(Kind::Position, Kind::VisibilityObserver))),
      _observableGroup(context.GetGroup(AllOf(Kind::Position, Kind::VisibilityObservable))),
      _visibilitySqrRange(visibilityConfig->VisibilityRange * visibilityConfig->VisibilityRange) {}

void VisibilityRecognizedMarkerSystem::Execute() {
    _observerGroup.GetEntities(_observersBuffer);
    for (GameEntity* observable : _observableGroup.GetEntities(_observablesBuffer)) {
        const auto sees = [&](const GameEntity* observer) {
            // Squares are compared to avoid a root. With a range of 10 the limit is 100, and an
            // offset of (6, 0, 8) gives exactly 100, which still counts as seen.
            return observer != observable &&
                   Engine::SqrLength(observer->position().Value - observable->position().Value) <= _visibilitySqrRange;
        };
        // With no observers at all none_of is true, so everything observable becomes NotVisible.
        observable->SetIsNotVisible(std::ranges::none_of(_observersBuffer, sees));
    }
}

}
