/*
 * Answers each naive damage event with an outline on the target, an impact effect and a sound.
 * Initialize subscribes and preloads the clips, and Dispose undoes both, so the handler works only
 * between the two. How much it shows depends on the target's components and on whether the shooter
 * or the target is locally owned.
 */
#include "game/gameplay/combat/damage/local_hit_effects_manager.h"

#include "game/core/logging/debug_log.h"
#include "game/ecs/entities/views/i_view.h"
#include "game/ecs/entities/views/simple_views.h"
#include "game/ecs/model/game/game_entity.h"
#include "game/gameplay/combat/items/records/i_items.h"
#include "game/presentation/audio/audio_providers.h"
#include "platform/base/audience.h"
#include "platform/base/random.h"

namespace GameLayer::DamageManagement {
namespace {

struct HitSound {
    GameCore::AudioSystem::Mixer::AudioConfig3D settings;
    uint32_t voiceLimit;
};

constexpr auto LinearFade = Engine::AudioRolloffMode::Linear;
constexpr HitSound DistantHit{{252, 1, 17, LinearFade, 0.3f, 0, 0, 0, 1}, 1};
constexpr HitSound HitTaken{{50, 1, 35, LinearFade, 0.55f, 0, 0, 0, 0}, 4};
constexpr HitSound HitGiven{{150, 1, 35, LinearFade, 0.55f, 0, 0, 0, 1}, 3};

const std::array<std::string, 3> HitSoundKeys{"bullet_hit_1", "bullet_hit_2", "bullet_hit_3"};

}

void LocalHitEffectsManager::Initialize() {
    _damageEvents.HandledNaiveDamage.Add(this, &LocalHitEffectsManager::OnHandledLocalDamage);
    // Dispose walks the same array, so a key added there is both loaded and unloaded.
    for (const std::string& key : HitSoundKeys) _audioPlayer.PreloadClip(key);
}

void LocalHitEffectsManager::Dispose() {
    _damageEvents.HandledNaiveDamage.Remove(this, &LocalHitEffectsManager::OnHandledLocalDamage);
    for (const std::string& key : HitSoundKeys) _audioPlayer.UnloadClip(key);
}

void LocalHitEffectsManager::OnHandledLocalDamage(GameEntity& avatar, GameEntity&, GameEntity& damaged,
                                                  const GameCore::DamageManagement::HitData& hit, float,
                                                  const GameCore::DamageManagement::ApplyDamageInfo&) {
    using namespace GameCore::Logging;
    // Without a view the hit gets no sound either.
    if (!damaged.hasEntityView())
        return DebugLog::Warning(LogCtg::Entities,
                                 "Entity " + damaged.FullName() + " doesn't contain \"EntityViewComponent\"");

    auto& view = *damaged.entityView().Value;
    Engine::Ref<GameLayer::GameEntities::Views::Components::AnimatedOutlineComponent> outline;
    // Only the local player's own hits outline the target.
    if (avatar.isLocallyOwned() && view.TryGetComponent(outline)) outline->Play();
    // Targets that are not avatars get the outline at most.
    if (!damaged.hasAvatarItemInfo()) return;

    constexpr float NoLifetimeLimit = -1;
    const Engine::Quaternion rotation = Engine::LookRotation(hit.Normal);
    // Each hit on an avatar calls exactly one of CreateEffect and PassEffect.
    if (Engine::Audience::Drawn()) {
        Engine::Transform& body = view.ViewTransform();
        // The point is converted into the space of the body that is passed with it.
        _dynamicManager.CreateEffect(damaged.avatarItemInfo().Value->Info()->HitViewKey(), NoLifetimeLimit, body,
                                     body.InverseTransformPoint(hit.Point), rotation);
    } else {
        _dynamicManager.PassEffect();
    }

    // The shooter is tested first, so a hit with both sides locally owned sounds as one given.
    const HitSound& sound = avatar.isLocallyOwned() ? HitGiven : damaged.isLocallyOwned() ? HitTaken : DistantHit;
    _audioPlayer.OneShotFrom(HitSoundKeys[Engine::Random::Shown().Next(HitSoundKeys.size())],
                             AudioSystem::AudioMixerType::Game, AudioSystem::AudioGroupType::Sfx, hit.Point, rotation,
                             sound.settings, 0, sound.voiceLimit);
}

}
