/*
 * Connects entities to what their views show and play, and to the resources those views borrow.
 * Where a system needs one particular interface of a view, it asks ViewComponent for it and passes
 * over a view that lacks it. A decal's material goes through three systems: one puts it on the
 * view, one fades its colour near the end of the decal's life, and one hands it back to the decal
 * manager when the decal is destroyed. The two animation systems work on a whole group at a time
 * and mix prefetches into the work, which affect speed but no result.
 */
#include "game/ecs/systems/world/presentation_systems.h"

#include "game/ecs/entities/views/characters/footsteps_entity_view.h"
#include "game/ecs/entities/views/factory/i_entity_view_factory.h"
#include "game/ecs/entities/views/recolor/dynamic_recolor_entity_view.h"
#include "game/ecs/systems/system_helpers.h"
#include "game/gameplay/combat/items/records/i_items.h"
#include "game/presentation/audio/audio_listener_controller.h"
#include "game/presentation/i_decal_manager.h"
#include "platform/base/clock.h"
#include "platform/base/prefetch.h"

namespace Entities::EntitySystems {

// AvatarItemInfo is part of the trigger because Process reads the footsteps from the avatar's
// item, so the view alone is not enough to start.
CreateFootstepsSystem::CreateFootstepsSystem(GameContext& context, IAudioPlayerProvider& audioPlayerProvider,
                                             IDecalManager& decalManager)
    : GameReactiveSystem(context, AllOf(Kind::EntityView, Kind::Character, Kind::AvatarItemInfo)),
      _audioPlayerProvider(audioPlayerProvider),
      _decalManager(decalManager) {}

void CreateFootstepsSystem::Process(GameEntity& character) {
    const auto footsteps = ViewComponent<GameLayer::GameEntities::Views::Components::IFootstepEntityView>(character);
    if (!footsteps) return;
    footsteps->Initialize(_audioPlayerProvider, _decalManager, character.avatarItemInfo().Value->Info()->Footsteps(),
                          character.isLocallyOwned());
}

// LocallyManaged also holds for the bots that this client runs, so LocallyOwned is asked for as
// well.
CreateGameAudioListenerSystem::CreateGameAudioListenerSystem(GameContext& context,
                                                             IAudioListenerProvider& audioListenerProvider)
    : GameReactiveSystem(context, AllOf(Kind::EntityView, Kind::Character, Kind::LocallyOwned, Kind::LocallyManaged)),
      _audioListenerProvider(audioListenerProvider) {}

// Takes the batch as a whole because there is a single listener to place: the first character
// whose view offers ears gets it and the loop ends. If none does, the listener stays where it was.
void CreateGameAudioListenerSystem::Execute(const GameEntities& characters) {
    for (GameEntity* character : characters) {
        if (const auto ears = ViewComponent<GameCore::Entities::Characters::IAudioListenerEntityView>(*character))
            return _audioListenerProvider.SetOwner(ears->ViewTransform(), true);
    }
}

RemoveGameAudioListenerSystem::RemoveGameAudioListenerSystem(GameContext& context,
                                                             IAudioListenerProvider& audioListenerProvider)
    : GameReactiveSystem(context, AllOf(Kind::Character, Kind::LocallyManaged, Kind::LocallyOwned, Kind::Destroy)),
      _audioListenerProvider(audioListenerProvider) {}

// The batch is not looked at, as one Return is enough however many characters it holds.
void RemoveGameAudioListenerSystem::Execute(const GameEntities&) { _audioListenerProvider.Return(false); }

}

namespace Entities::EntitySystems::View {

namespace {

// Shared by the weapon and avatar systems, which differ only in the component that holds the item.
void PaintView(const GameEntity& entity, const ::Common::Items::IColoredItem& item) {
    const auto recolor = ViewComponent<GameCore::Entities::Views::ReColor::DynamicRecolorEntityView>(entity);
    if (!recolor) return;
    // Tags are narrowed to eight bits, so they stay distinct only from 0 to 255: a tag of 256
    // would paint part 0.
    for (const auto& [tag, part] : item.Colors()) recolor->SetColor(static_cast<uint8_t>(tag), part.Color());
}

}

WeaponViewColorManageSystem::WeaponViewColorManageSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::EntityView, Kind::WeaponItemInfo).NoneOf(Kind::Destroy)) {}

void WeaponViewColorManageSystem::Process(GameEntity& weapon) { PaintView(weapon, *weapon.weaponItemInfo().Value); }

AvatarViewColorManageSystem::AvatarViewColorManageSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::EntityView, Kind::AvatarItemInfo).NoneOf(Kind::Destroy)) {}

void AvatarViewColorManageSystem::Process(GameEntity& character) {
    PaintView(character, *character.avatarItemInfo().Value);
}

ProjectilesViewPreloadSystem::ProjectilesViewPreloadSystem(GameContext& context, IEntityViewFactory& viewFactory)
    : GameReactiveSystem(context, AllOf(Kind::ProjectileViewKey)), _viewFactory(viewFactory) {}

void ProjectilesViewPreloadSystem::Process(GameEntity& entity) {
    const std::string& key = entity.projectileViewKey().Value;
    // An empty key means there is nothing to load, and a view that is loaded already is not asked
    // for again. The load is only started here, and nothing in this system waits for it.
    if (!key.empty() && !_viewFactory.ViewIsLoaded(key)) _viewFactory.LoadViewAsync(key, {}, {});
}

}

namespace Entities::EntitySystems::View::Decals {

DecalRefreshMaterialSystem::DecalRefreshMaterialSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::Decal, Kind::Material, Kind::EntityView).NoneOf(Kind::Destroy)) {}

void DecalRefreshMaterialSystem::Process(GameEntity& decal) {
    if (const auto view = ViewComponent<GameCore::Entities::Views::IDecalViewComponent>(decal))
        view->SetMaterial(decal.material().Value);
}

// Quality is required because ReturnMaterial takes the decal's level along with the material.
DecalReturnMaterialSystem::DecalReturnMaterialSystem(GameContext& context, IDecalManager& decalManager)
    : GameReactiveSystem(context, AllOf(Kind::Decal, Kind::Quality, Kind::Material, Kind::Destroy)),
      _decalManager(decalManager) {}

void DecalReturnMaterialSystem::Process(GameEntity& decal) {
    _decalManager.ReturnMaterial(decal.quality().Level, decal.material().Value);
    // Comes after the return, which still reads the component. Without a Material the decal no
    // longer fits this matcher or that of the fade-out, so neither goes on using a material that
    // has been given back.
    decal.RemoveMaterial();
}

DecalFadeOutSystem::DecalFadeOutSystem(GameContext& context, IDecalManager& decalManager)
    : GameHandleSystem(context, AllOf(Kind::Decal, Kind::Material, Kind::LifetimeLimit, Kind::FadeOutDuration)
                                    .NoneOf(Kind::Destroy)
                                    .AddedOrRemoved()),
      _decalManager(decalManager) {}

void DecalFadeOutSystem::Process(GameEntity& decal) {
    // Lifetime is not in the matcher, so it has to be tested before it is read below.
    if (!decal.hasLifetime()) return;
    const float left = decal.lifetimeLimit().Seconds - decal.lifetime().Seconds;
    const float duration = decal.fadeOutDuration().Seconds;
    // With a limit of 10 seconds and a fade of 2, a decal aged 7 has 3 left and is not touched;
    // aged 9 it has 1 left, which gives 1 - 1/2 = 0.5, half the alpha. What passes lies from 0 up
    // to but not including the duration, so the unclamped lerp stays within its range. A duration
    // of 0 always returns here, which keeps it out of the division.
    if (left < 0 || left >= duration) return;

    // The faded colour goes to the manager and not back into the decal's Color, so every run
    // starts from the same base and the fade does not compound.
    const Engine::Color base = decal.hasColor() ? decal.color().Value : Engine::Color::White();
    _decalManager.SetDecalColor(decal.material().Value,
                                Engine::LerpUnclamped(base, base.WithAlpha(0), 1 - left / duration));
}

}

namespace Entities::EntitySystems::Animation {

Ecs::Matcher<GameEntity> AnimationUpdateSystem::GetMatcher() {
    return AllOf(Kind::ViewAnimators).NoneOf(Kind::Destroy);
}

void AnimationUpdateSystem::Execute(const GameEntities& entities) {
    // Only reads: nothing runs until every character's hops have been asked for.
    for (GameEntity* entity : entities) {
        if (entity->hasViewAnimators()) Engine::PrefetchLine(&entity->viewAnimators());
    }
    for (GameEntity* entity : entities) {
        if (!entity->hasViewAnimators()) continue;
        const auto& animators = entity->viewAnimators().AnimatorComponent;
        // The list's address and size are read from the component, which the pass before asked
        // for. Merging the two passes would make each entity wait for its component again.
        if (!animators.empty()) Engine::PrefetchBytes(animators.data(), animators.size() * sizeof(animators.front()));
    }
    for (GameEntity* entity : entities) {
        if (!entity->hasViewAnimators()) continue;
        for (const auto& animator : entity->viewAnimators().AnimatorComponent) animator.Life().Prefetch();
    }
    for (GameEntity* entity : entities) {
        if (!entity->hasViewAnimators()) continue;
        for (const auto& animator : entity->viewAnimators().AnimatorComponent) {
            // Get may yield null for a view that is gone, and then there is no address to ask for.
            if (const auto* view = animator.Get()) Engine::PrefetchLine(view);
        }
    }

    // The work itself, in the same entity order as the passes above.
    for (GameEntity* entity : entities) {
        for (const auto& animator : entity->viewAnimators().AnimatorComponent)
            animator->DoAnimate(Engine::Time::Delta());
    }
}

ViewIkUpdateSystem::ViewIkUpdateSystem(GameContext& context) : HandleGroupSystem(context) {}

Ecs::Matcher<GameEntity> ViewIkUpdateSystem::GetMatcher() { return AllOf(Kind::ViewIks); }

// A figure's solvers lie three blocks away from its entity (its component, the component's list, each solver's life),
// so the figures ahead are asked for step by step: each step reads only what the step before asked for, a figure
// earlier, and the waits of many figures overlap instead of following one another.
void ViewIkUpdateSystem::Execute(const GameEntities& entities) {
    const auto solvers = [&](size_t index) -> const auto& { return entities[index]->viewIks().IkSolverComponent; };
    // Guards the look-ahead twice: the index may run past the end, and solvers() reads the
    // component without a test. With 5 figures, at i = 2 only figures 3 and 4 are asked for, as i
    // + 3 and i + 4 are out of range.
    const auto listed = [&](size_t index) { return index < entities.size() && entities[index]->hasViewIks(); };
    for (size_t i = 0; i < entities.size(); ++i) {
        // Figure 4, for example, has its component asked for at i = 0, its list at i = 1, its
        // solvers' lives at i = 2 and the solvers at i = 3, and is solved at i = 4. The offsets
        // must keep falling in this order, since each step reads what the one before fetched.
        // Figures 0 to 3 come in partway and get fewer steps or none, but are solved all the same.
        if (listed(i + 4)) Engine::PrefetchLine(&entities[i + 4]->viewIks());
        if (listed(i + 3) && !solvers(i + 3).empty()) {
            Engine::PrefetchBytes(solvers(i + 3).data(), solvers(i + 3).size() * sizeof(solvers(i + 3)[0]));
        }
        if (listed(i + 2)) {
            for (const auto& solver : solvers(i + 2)) solver.Life().Prefetch();
        }
        if (listed(i + 1)) {
            for (const auto& solver : solvers(i + 1)) {
                if (const auto* const view = solver.Get()) Engine::PrefetchLine(view);
            }
        }
        for (const auto& solver : solvers(i)) solver->OnIkSolve();
    }
}

}
