#include "game/ui/hud/hud_screen.h"

#include "game/ecs/model/game/game_entity.h"
#include "game/presentation/audio/audio_providers.h"
#include "platform/base/random.h"
#include "platform/localisation/localisation.h"

namespace GameLayer::UserInterface::Panels::GameHud {
namespace {

constexpr std::string_view AvatarTag = "Avatar";

bool IsKept(GameEntity* avatar) { return !avatar->isDestroy(); }
bool IsLiving(GameEntity* avatar) { return IsKept(avatar) && !avatar->isDied(); }

}

// A number strictly inside the halves around a whole rounds to that whole, whatever its decimal digits; at a half the
// digits decide, and on either side of zero the text of nought may differ by its sign, so the range is kept only
// where it is certain.
bool WholeNumberText::Update(float number) {
    if (number > _above && number < _below) return false;
    std::string text = Localisation::Format(_pattern, number);
    const float whole = std::round(number);
    _above = whole == 0 ? 0 : whole - 0.5f;
    _below = whole + 0.5f;
    if (!(number > _above && number < _below) || std::abs(whole) >= 0x1p22f) _above = _below = 0;
    if (text == _text && !_text.empty()) return false;
    _text = std::move(text);
    return true;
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
    const std::string& clip = _clips[Engine::Random::Shown().Next(static_cast<int>(_clips.size()))];
    _player.OneShot(clip, AudioSystem::AudioMixerType::Game, AudioSystem::AudioGroupType::Ui, _volume, 0,
                    _maxBufferSize);
}

}
