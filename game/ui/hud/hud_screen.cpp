#include "game/ui/hud/hud_screen.h"

#include "game/ecs/model/game/game_entity.h"
#include "game/presentation/audio/audio_providers.h"
#include "platform/base/random.h"

namespace GameLayer::UserInterface::Panels::GameHud {
namespace {

constexpr std::string_view AvatarTag = "Avatar";

bool IsKept(GameEntity* avatar) { return !avatar->isDestroy(); }
bool IsLiving(GameEntity* avatar) { return IsKept(avatar) && !avatar->isDied(); }

}

Rx::Observable<GameEntity*> LocalAvatars::WhenSpawned() const { return _context.WhenAdded(AvatarTag).Where(IsLiving); }
Rx::Observable<GameEntity*> LocalAvatars::WhenDied() const { return _context.WhenDied(AvatarTag).Where(IsKept); }
Rx::Observable<GameEntity*> LocalAvatars::WhenRemoved() const { return _context.WhenRemoved(AvatarTag).Where(IsKept); }

GameEntity* LocalAvatars::LastLiving() const {
    GameEntity* last = nullptr;
    const int count = _context.GetLastEntity(
        AvatarTag, [](GameEntity& avatar) { return IsLiving(&avatar); }, last);
    return count > 0 ? last : nullptr;
}

void HudSound::Preload() {
    for (const std::string& clip : _clips) _player.PreloadClip(clip);
}

void HudSound::Unload() {
    for (const std::string& clip : _clips) _player.UnloadClip(clip);
}

void HudSound::PlayAny() {
    const std::string& clip = _clips[Engine::Random::Shared().Next(static_cast<int>(_clips.size()))];
    _player.OneShot(clip, AudioSystem::AudioMixerType::Game, AudioSystem::AudioGroupType::Ui, _volume, 0,
                    _maxBufferSize);
}

}
