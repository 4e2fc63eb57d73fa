// The three music tracks. Wait for Initialized before the first Play.
#pragma once

#include "game/presentation/audio/audio_providers.h"
#include "platform/di/life_cycle.h"

namespace GameLayer::AudioSystem {

// Holds the players for as long as it lives. The tracks are independent: starting one does not
// stop another.
class BackgroundAudionManager : public Engine::Tracked, public Di::IInitializable {
public:
    enum class SoundType : uint8_t { Preloader, Menu, Game };

    static constexpr const char* PreloaderTrack = "preloader_soundtrack";
    static constexpr const char* MenuTrack = "menu_soundtrack";
    static constexpr const char* GameTrack = "round_soundtrack";

    BackgroundAudionManager(IAudioMixerProvider& mixerProvider, IAudioPlayerProvider& playerProvider)
        : _mixerProvider(mixerProvider), _playerProvider(playerProvider) {}

    void Initialize() override;
    // Once the preloader's track is ready.
    bool Initialized() const { return _initialized; }

    // Loops the track. `force` restarts it if it is playing already.
    void Play(SoundType type, bool force = false, float startDelay = 0);
    // Fades out over a second, unless forced.
    void Stop(SoundType type, bool force = false);
    // Also true during a start delay and a fade-out; false while there is no player yet.
    bool PlayerIsPlaying(SoundType type) const;

private:
    Engine::Routine SetUp();
    // Null until SetUp has made the player, so callers must check.
    GameCore::AudioSystem::IAudioSourcePlayer* PlayerOf(SoundType type) const;

    // Both providers are held by reference and must outlive this object.
    IAudioMixerProvider& _mixerProvider;
    IAudioPlayerProvider& _playerProvider;
    std::shared_ptr<GameCore::AudioSystem::IAudioSourcePlayer> _preloader, _menu, _game;
    bool _initialized = false;
};

}
