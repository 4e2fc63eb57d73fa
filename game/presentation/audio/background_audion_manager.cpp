/*
 * Makes one looping player for each music track and passes requests on to the one that the sound
 * type selects. Initialize starts SetUp, which waits for the mixers, creates the players and then
 * waits for the preloader's clip alone.
 */
#include "game/presentation/audio/background_audion_manager.h"

namespace GameLayer::AudioSystem {
namespace {

constexpr GameCore::AudioSystem::Mixer::AudioConfig3D MusicConfig(float volume, float fadeIn) {
    return {0, volume, 0, fadeIn, 1, 1};
}

constexpr auto _preloaderBackgroundConfig = MusicConfig(0.6f, 0);
// Of the three, this track alone fades in, over 2 seconds.
constexpr auto _menuBackgroundConfig = MusicConfig(0.6f, 2);
constexpr auto _gameBackgroundConfig = MusicConfig(0.4f, 0);

}

void BackgroundAudionManager::Initialize() { Engine::Start(this, SetUp()); }

void BackgroundAudionManager::Play(SoundType type, bool force, float startDelay) {
    // Before SetUp has made the player, the request is dropped and not queued.
    if (auto* player = PlayerOf(type)) player->Play(true, force, startDelay);
}

void BackgroundAudionManager::Stop(SoundType type, bool force) {
    if (auto* player = PlayerOf(type)) player->Stop(force);
}

bool BackgroundAudionManager::PlayerIsPlaying(SoundType type) const {
    const auto* player = PlayerOf(type);
    return player && player->IsPlaying();
}

Engine::Routine BackgroundAudionManager::SetUp() {
    _initialized = false;
    while (!_mixerProvider.Initialized()) co_await Engine::NextFrame{};

    const auto makePlayer = [this](const char* track, const auto& config) {
        return _playerProvider.GetAudioPlayer(track, AudioMixerType::Game, AudioGroupType::Background, config);
    };
    _preloader = makePlayer(PreloaderTrack, _preloaderBackgroundConfig);
    _menu = makePlayer(MenuTrack, _menuBackgroundConfig);
    _game = makePlayer(GameTrack, _gameBackgroundConfig);

    while (!_preloader->IsReady()) co_await Engine::NextFrame{};
    // The menu and game tracks may still be loading here.
    _initialized = true;
}

GameCore::AudioSystem::IAudioSourcePlayer* BackgroundAudionManager::PlayerOf(SoundType type) const {
    switch (type) {
        case SoundType::Preloader: return _preloader.get();
        case SoundType::Menu: return _menu.get();
        case SoundType::Game: return _game.get();
    }
    // Reached only by a value outside the enum.
    return nullptr;
}

}
