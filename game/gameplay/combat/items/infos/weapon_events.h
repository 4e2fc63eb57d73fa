// What one fire cycle of a weapon plays. The weapon processor tells the events apart by their class.
#pragma once

#include <memory>
#include <string>

#include "game/presentation/audio/audio_config.h"

namespace GameCore::InventorySystem::WeaponEvents {

class IWeaponEvent {
public:
    virtual ~IWeaponEvent() = default;
};

struct WeaponEventInfo {
    // The moment, as a fraction of the cycle in [0, 1).
    float TimePct = 0;
    std::shared_ptr<IWeaponEvent> WeaponEvent;

    STORED_FIELDS(TimePct, WeaponEvent)
};

class WeaponBulletEvent final : public IWeaponEvent {};

class MuzzleEffectEvent final : public IWeaponEvent {
public:
    // Seconds; without any, the effect ends by itself.
    float Lifetime() const { return _lifetime; }
    Engine::Vector3 Offset() const { return _offset; }

    STORED_FIELDS(_lifetime, _offset)

private:
    float _lifetime = 0;
    Engine::Vector3 _offset;
};

// "Local" is for the weapon that this client owns; a buffer is the most voices that the sound may have at once.
class WeaponSoundEventBase : public IWeaponEvent {
public:
    const AudioSystem::Mixer::AudioConfig3D& Audio3dDefaultSettings() const { return _audio3dDefaultSettings; }
    uint32_t MaxDefaultBuffer() const { return _maxDefaultBuffer; }
    const AudioSystem::Mixer::AudioConfig3D& Audio3dLocalSettings() const { return _audio3dLocalSettings; }
    uint32_t MaxLocalBuffer() const { return _maxLocalBuffer; }

    STORED_FIELDS(_audio3dDefaultSettings, _maxDefaultBuffer, _audio3dLocalSettings, _maxLocalBuffer)

private:
    AudioSystem::Mixer::AudioConfig3D _audio3dDefaultSettings;
    uint32_t _maxDefaultBuffer = 0;
    AudioSystem::Mixer::AudioConfig3D _audio3dLocalSettings;
    uint32_t _maxLocalBuffer = 0;
};

class WeaponSoundShotEvent final : public WeaponSoundEventBase {};
class WeaponSoundRechargeEvent final : public WeaponSoundEventBase {};

class WeaponAnimationEvent final : public IWeaponEvent {
public:
    const std::string& AnimationTriggerKey() const { return _animationTriggerKey; }

    STORED_FIELDS(_animationTriggerKey)

private:
    std::string _animationTriggerKey;
};

class RecoilAnimationEvent final : public IWeaponEvent {
public:
    float Magnitude() const { return _magnitude; }
    float Duration() const { return _duration; }
    float BlendTime() const { return _blendTime; }
    float Weight() const { return _weight; }

    STORED_FIELDS(_magnitude, _duration, _blendTime, _weight)

private:
    float _magnitude = 1;
    float _duration = 0.33f;
    float _blendTime = 0.15f;
    float _weight = 1;
};

}
