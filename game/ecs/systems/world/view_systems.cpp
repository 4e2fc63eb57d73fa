/*
 * Gives entities their views and takes them back. ViewManageSystem drops the old view and any wait
 * of an entity, then rents a view for its key, or queues the entity under that key and starts a
 * load whose callbacks empty the queue. A rented view and a wait each hold the entity by user
 * retains, which have to be released by the same owners. The tear-down systems share the helpers
 * for returning and detaching, and differ in whether the entity has a SceneObjectId.
 */
#include "game/ecs/systems/world/view_systems.h"

#include "game/ecs/entities/views/characters/locomotion_character_view.h"
#include "game/ecs/systems/system_helpers.h"
#include "platform/scene/node.h"

namespace Entities::EntitySystems {

namespace {

using GameCore::Entities::Views::IAnimateComponent;
using GameCore::Entities::Views::IIkSolverComponent;

// Adding and removing both go through here, so the listeners that ApplyView adds are found again
// by the same test in ReturnView.
void ForEachListener(const IView& view, GameEntity& entity, void (*visit)(GameEntity&, IEntityListener*)) {
    for (const auto& component : view.ViewComponents()) {
        if (auto* listener = Engine::As<IEntityListener>(component.Get())) visit(entity, listener);
    }
}

void AddAnimation(GameEntity& entity, const IView& view) {
    using GameLayer::GameEntities::Views::Components::EntityAnimatorView;
    if (Engine::Ref<EntityAnimatorView> animator; view.TryGetComponent(animator))
        animator->SwitchCurrentController(true);

    // The component is added only when there is something to put in it, which is why ReturnView
    // asks for it before removing it.
    if (std::vector<Engine::Ref<IAnimateComponent>> animators; view.GetComponents(animators) > 0) {
        // A rented view may have served another entity, whose animation state must not show on
        // this one.
        for (const auto& animator : animators) animator->ResetState();
        entity.AddViewAnimators(std::move(animators));
    }
    if (std::vector<Engine::Ref<IIkSolverComponent>> solvers; view.GetComponents(solvers) > 0)
        entity.AddViewIks(std::move(solvers));
}

// The view may have gone with its scene, or never have been rented.
void DetachView(GameEntity& entity) {
    if (const Engine::Ref<IView> view = entity.entityView().Value) view->Detach();
    entity.RemoveEntityView();
}

// The next entity to rent the view must find nothing of this one on it.
void ReturnView(GameEntity& entity, IEntityViewFactory& viewFactory) {
    // Holds a reference of its own, because DetachView removes the component that this one is read
    // from and the view is still needed below.
    const Engine::Ref<IView> view = entity.entityView().Value;
    if (entity.hasViewAnimators()) entity.RemoveViewAnimators();
    if (entity.hasViewIks()) entity.RemoveViewIks();
    DetachView(entity);
    if (!view) return;

    ForEachListener(*view, entity, GameEntityListenersExtensions::RemoveListener);
    // Undoes the retain from ApplyView, where the view itself is the owner too.
    entity.UserRelease(view.Get());
    viewFactory.Release(view);
}

}

namespace View {

// A destroyed entity is collected again whenever its count of held views changes.
ViewManageSystem::ViewManageSystem(GameContext& context, IEntityViewFactory& viewFactory)
    : GameReactiveSystem(context, AllOf(Kind::ViewKey).AddedOrRemoved(),
                         AllOf(Kind::Destroy).AnyOf(Kind::EntityView, Kind::ViewAwaiter, Kind::ViewRetains),
                         AnyEntity()),
      _viewFactory(viewFactory),
      _rootForViews(Engine::Node::Create("[Views]")->GetTransform()) {}

void ViewManageSystem::Process(GameEntity& entity) {
    const bool holdsOtherViews = entity.hasViewRetains() && entity.viewRetains().RetainsCount != 0;
    // With a RetainsCount of 1 the view stays where it is; at 0, or without the component, it is
    // taken back now.
    if (entity.hasEntityView() && !holdsOtherViews) {
        if (entity.hasSceneObjectId())
            DetachView(entity);
        else
            ReturnView(entity, _viewFactory);
    }
    // The old wait ends before a new one can start, since _awaitEntity has room for one key per
    // entity. Otherwise a changed key would leave the entity queued under the former one.
    if (entity.isViewAwaiter()) BreakWait(entity);
    if (entity.hasViewKey() && !entity.isDestroy()) CreateView(entity, entity.viewKey().Value);
}

void ViewManageSystem::CreateView(GameEntity& entity, const std::string& key) {
    if (Engine::Ref<IView> view; _viewFactory.TryRentView(key, view)) return ApplyView(entity, *view, key);
    // Queued before the load is asked for, so that a load which finishes at once still finds the
    // entity waiting.
    StartWait(entity, key);
    _viewFactory.LoadViewAsync(key, {this, &ViewManageSystem::OnCreateSuccess},
                               {this, &ViewManageSystem::OnCreateFailed});
}

void ViewManageSystem::ApplyView(GameEntity& entity, IView& view, const std::string& key) {
    view.ViewTransform().SetParent(_rootForViews);
    view.SetName("[View] " + key + " " + std::to_string(entity.CreationIndex()));
    view.Attach(entity);
    entity.AddEntityView(view);
    entity.UserRetain(&view);
    AddAnimation(entity, view);
    ForEachListener(view, entity, GameEntityListenersExtensions::AddListener);
}

void ViewManageSystem::StartWait(GameEntity& entity, const std::string& key) {
    // The two maps mirror each other, one from entity to key and one from key to entities, and
    // must change together; BreakWait undoes both.
    _awaitEntity.emplace(&entity, key);
    _entityViewRequests[key].push_back(&entity);
    entity.SetIsViewAwaiter(true);
    // Two owners hold the entity while it waits, and BreakWait has to release both.
    entity.UserRetain(&_viewFactory);
    entity.UserRetain(this);
}

// The load itself goes on.
void ViewManageSystem::BreakWait(GameEntity& entity) {
    // Takes the entry out together with its key, so a second call for the same entity finds
    // nothing and returns before releasing anything twice.
    const auto wait = _awaitEntity.extract(&entity);
    if (!wait) return;
    const auto request = _entityViewRequests.find(wait.mapped());
    std::erase(request->second, &entity);
    // An empty list does not stay, so a key in the map means that somebody waits for it.
    if (request->second.empty()) _entityViewRequests.erase(request);
    entity.SetIsViewAwaiter(false);
    entity.UserRelease(this);
    entity.UserRelease(&_viewFactory);
}

GameEntities ViewManageSystem::EndWaits(const std::string& key) {
    const auto request = _entityViewRequests.find(key);
    if (request == _entityViewRequests.end()) return {};
    // A copy, because BreakWait erases from the list itself and, with the last entity, drops the
    // list from the map while this loop still runs.
    const GameEntities waiting = request->second;
    for (GameEntity* entity : waiting) BreakWait(*entity);
    return waiting;
}

void ViewManageSystem::OnCreateSuccess(const std::string& key) {
    // All waits for the key are over before the first view is applied. An entity for which no view
    // can be rented then goes without one, and no new wait begins.
    for (GameEntity* entity : EndWaits(key)) {
        if (Engine::Ref<IView> view; _viewFactory.TryRentView(key, view))
            Engine::Guarded([&] { ApplyView(*entity, *view, key); });
    }
}

void ViewManageSystem::OnCreateFailed(const std::string& key, GameCore::Entities::Views::FailedReason failedReason) {
    DebugLog::WarningFormat(LogCtg::Entities, "Failed to create entity view with key {0} with reason {1}", key,
                            failedReason);
    EndWaits(key);
}

}

namespace TearDownSystems {

EntityViewTearDownSystem::EntityViewTearDownSystem(GameContext& context, IEntityViewFactory& viewFactory)
    : _viewFactory(viewFactory),
      _entityWithViewsGroup(context.GetGroup(AllOf(Kind::EntityView).NoneOf(Kind::SceneObjectId))) {}

void EntityViewTearDownSystem::TearDown() {
    using GameLayer::GameEntities::Views::Components::LocomotionCharacterView;
    for (GameEntity* entity : _entityWithViewsGroup.GetEntities()) {
        // The menu shows the same character next.
        const Engine::Ref<IView> view = entity->entityView().Value;
        if (Engine::Ref<LocomotionCharacterView> locomotion; view && view->TryGetComponent(locomotion)) {
            // Turned back and reset before it is returned, so that the view does not carry its
            // facing and state out of the match.
            locomotion->OnRotationChanged({});
            locomotion->ResetState();
        }
        ReturnView(*entity, _viewFactory);
    }
}

SceneObjectEntityViewTearDownSystem::SceneObjectEntityViewTearDownSystem(GameContext& context)
    : _entityWithViewsGroup(context.GetGroup(AllOf(Kind::EntityView, Kind::SceneObjectId))) {}

void SceneObjectEntityViewTearDownSystem::TearDown() {
    // No release follows, since these views are not the factory's.
    for (GameEntity* entity : _entityWithViewsGroup.GetEntities()) DetachView(*entity);
}

}

}
