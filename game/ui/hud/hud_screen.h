// What the screens that follow the local avatar share: the match world's services under short names.
#pragma once

#include "game/ecs/entities/users/i_entities_user_context.h"
#include "game/ecs/model/listeners.h"
#include "game/gameplay/combat/damage/i_damage_manager.h"
#include "game/ui/hud/rounds/match_screen.h"
#include "platform/ecs/handle.h"

namespace Engine {
class Sprite;
}

namespace GameLayer::AudioSystem {
class IAudioPlayerProvider;
}

namespace GameLayer::UserInterface::Panels::GameHud {

using AudioSystem::IAudioPlayerProvider;
using GameCore::DamageManagement::ApplyDamageInfo;
using IDamageEventsProvider = GameCore::DamageManagement::IDamageEventsProvider<GameEntity>;
using IUserEntitiesManager = GameCore::Entities::Management::IUserEntitiesManager<GameEntity>;
using SpriteRef = Engine::Ref<Engine::Sprite>;

// The local player's avatars. The streams replay nothing, and leave out avatars that are being destroyed.
class LocalAvatars {
public:
    explicit LocalAvatars(IUserEntitiesManager& manager) : _context(manager.GetLocalUserContext()) {}

    Rx::Observable<GameEntity*> WhenSpawned() const;
    Rx::Observable<GameEntity*> WhenDied() const;
    Rx::Observable<GameEntity*> WhenRemoved() const;
    // Null when none lives.
    GameEntity* LastLiving() const;

private:
    GameCore::Entities::Management::IEntitiesUserContext<GameEntity>& _context;
};

// A text of one number rounded to a whole ("{0:F0}m"), for a number that changes every frame: the text is written
// again only when the number leaves the whole that it was written for.
class WholeNumberText {
public:
    explicit WholeNumberText(std::string pattern) : _pattern(std::move(pattern)) {}

    // Whether the text changed.
    bool Update(float number);
    const std::string& Text() const { return _text; }

private:
    std::string _pattern;
    std::string _text;
    // The text holds for every number strictly between these; an empty range holds for none.
    float _above = 0, _below = 0;
};

// The variants of one interface sound, loaded for as long as a screen is open.
class HudSound {
public:
    HudSound(IAudioPlayerProvider& player, std::vector<std::string> clips, float volume, uint32_t maxBufferSize)
        : _player(player), _clips(std::move(clips)), _volume(volume), _maxBufferSize(maxBufferSize) {}

    void Preload();
    void Unload();
    void PlayAny();

private:
    IAudioPlayerProvider& _player;
    std::vector<std::string> _clips;
    float _volume;
    uint32_t _maxBufferSize;
};

}
