/*
 * Fills the index-based base class with the groups of two mixers and puts enum-typed calls in
 * front of it. The base's Initialize calls InitializeAudioMixer, which builds one source prototype
 * under a root kept across scenes, registers a context for each mixer group and switches to the
 * Game mixer. Later calls turn their enums into indices and go on to the base, which does the
 * checks and the work. Volumes are saved and loaded for the Game mixer alone.
 */
#include "game/presentation/audio/audio_manager.h"

#include "game/presentation/audio/audio_group_context.h"
#include "game/presentation/audio/audio_source_player.h"
#include "platform/scene/scene.h"

namespace GameLayer::AudioSystem {

namespace Mixer = GameCore::AudioSystem::Mixer;

namespace {

// Enum values serve directly as positions in the base's vectors, which grow to the largest value
// used: a value of 5 makes six slots.
uint32_t IndexOf(auto type) { return static_cast<uint32_t>(type); }

}

AudioManager::AudioManager(GameCore::Configuration::Config<Mixer::AudioMixerConfiguration> configuration,
                           GameCore::DataContexts::ResourceManagement::IResourcesDataContext& resourceCtx)
    : AudioManagerBase(resourceCtx),
      _gameMixer(configuration.Value().GameMixer),
      _soundCheckMixer(configuration.Value().SoundCheckMixer),
      _stopSnapshotTag(configuration.Value().StopSnapshotTag),
      _playSnapshotTag(configuration.Value().PlaySnapshotTag),
      _root(Engine::Node::Create("AudioRoot")) {
    Engine::KeepAcrossScenes(*_root);
}

AudioManager::~AudioManager() { Engine::Destroy(_root); }

void AudioManager::InitializeAudioMixer() {
    const Engine::Ref<Engine::Node> source = Engine::Node::Create("AudioSource", _root);
    source->AddComponent<Engine::AudioSource>();
    source->AddComponent<Engine::ParentConstraint>();
    // Every group context of both mixers is given this same prototype, so it has to be complete
    // before the first AddGroups.
    Mixer::AudioSourceControl& prototype = *source->AddComponent<Mixer::AudioSourceControl>();

    AddGroups(AudioMixerType::Game, *_gameMixer, GameMixerTag, prototype);
    AddGroups(AudioMixerType::SoundCheck, *_soundCheckMixer, SoundCheckMixerTag, prototype);
    // Initialized() is still false here, so this first switch reaches the snapshots even if both
    // settings name the same mixer.
    TransitTo(AudioMixerType::Game);
}

void AudioManager::AddGroups(AudioMixerType type, Engine::AudioMixer& mixer, const std::string& tag,
                             Mixer::AudioSourceControl& prototype) {
    for (const Engine::Ref<Engine::AudioMixerGroup>& group : mixer.Groups()) {
        const std::optional<AudioGroupType> groupType = Engine::ParseEnum<AudioGroupType>(group->Name());
        // Each group name in the mixer asset must parse as an AudioGroupType; one unknown name
        // ends initialization with this exception.
        if (!groupType)
            throw Engine::KeyNotFoundError("The mixer group " + group->Name() + " is not one of the game's");
        // The tag keeps equal group names of the two mixers apart, as in "Game|Master" and
        // "SoundCheck|Master".
        AddAudioMixerGroup(
            IndexOf(type), IndexOf(*groupType),
            std::make_shared<Mixer::AudioGroupContext>(tag + group->Name(), *group, prototype, _root->GetTransform(),
                                                       groupType == AudioGroupType::Master));
    }
}

void AudioManager::TransitTo(AudioMixerType mixer) {
    // With one mixer in both roles, a switch after initialization only records the type. On the
    // first switch that mixer gets the stop snapshot and then the play snapshot, so the order of
    // the two calls matters.
    if (_gameMixer != _soundCheckMixer || !Initialized()) {
        const bool toGame = mixer == AudioMixerType::Game;
        (toGame ? _soundCheckMixer : _gameMixer)->TransitionTo(_stopSnapshotTag, TransitDuration);
        (toGame ? _gameMixer : _soundCheckMixer)->TransitionTo(_playSnapshotTag, TransitDuration);
    }
    _currentMixerType = mixer;
}

Mixer::IAudioGroupContext& AudioManager::GetAudioMixerGroup(AudioMixerType mixer, AudioGroupType groupType) const {
    return AudioManagerBase::GetAudioMixerGroup(IndexOf(mixer), IndexOf(groupType));
}

const Mixer::AudioGroups& AudioManager::GetAudioMixerGroups(AudioMixerType mixer) const {
    return AudioManagerBase::GetAudioMixerGroups(IndexOf(mixer));
}

float AudioManager::GetDbVolume(float sliderValue) const {
    // The lower clamp keeps zero and negative sliders away from the logarithm. 0.0001 gives -80
    // dB, 1 gives 0 dB and 10 gives 20 dB.
    return 20 * std::log10(Engine::Clamp(sliderValue, 0.0001f, 10));
}

float AudioManager::GetSliderVolume(float dbVolume) const {
    // Inverse of GetDbVolume over the same range: -80 dB gives 0.0001 and 20 dB gives 10. A slider
    // at 0 therefore comes back as 0.0001.
    return std::pow(10.0f, Engine::Clamp(dbVolume, -80, 20) * 0.05f);
}

void AudioManager::SaveVolume() { AudioManagerBase::SaveVolume(IndexOf(AudioMixerType::Game)); }

void AudioManager::LoadVolume() { AudioManagerBase::LoadVolume(IndexOf(AudioMixerType::Game)); }

void AudioManager::SaveVolume(AudioGroupType groupType) {
    AudioManagerBase::SaveVolume(IndexOf(AudioMixerType::Game), IndexOf(groupType));
}

void AudioManager::LoadVolume(AudioGroupType groupType) {
    AudioManagerBase::LoadVolume(IndexOf(AudioMixerType::Game), IndexOf(groupType));
}

std::shared_ptr<GameCore::AudioSystem::IAudioSourcePlayer> AudioManager::GetAudioPlayer(const std::string& clipName,
                                                                                        AudioMixerType mixer,
                                                                                        AudioGroupType groupType,
                                                                                        const AudioConfig3D& config) {
    return AudioManagerBase::GetAudioPlayer(clipName, IndexOf(mixer), IndexOf(groupType), config);
}

void AudioManager::OneShot(const std::string& clipName, AudioMixerType mixer, AudioGroupType groupType, float volume,
                           uint32_t hashFrom, uint32_t maxBufferSize) {
    // The base takes hashFrom before the indices. All three are uint32_t, so a wrong order would
    // still compile.
    AudioManagerBase::OneShot(clipName, hashFrom, IndexOf(mixer), IndexOf(groupType), volume, maxBufferSize);
}

void AudioManager::OneShotFrom(const std::string& clipName, AudioMixerType mixer, AudioGroupType groupType,
                               Engine::Vector3 position, Engine::Quaternion rotation, const AudioConfig3D& config,
                               uint32_t hashFrom, uint32_t maxBufferSize) {
    AudioManagerBase::OneShotFrom(clipName, hashFrom, IndexOf(mixer), IndexOf(groupType), position, rotation, config,
                                  maxBufferSize);
}

void AudioManager::OneShotFrom(const std::string& clipName, AudioMixerType mixer, AudioGroupType groupType,
                               const Engine::Ref<Engine::Transform>& parent, const AudioConfig3D& config,
                               uint32_t hashFrom, uint32_t maxBufferSize) {
    AudioManagerBase::OneShotFrom(clipName, hashFrom, IndexOf(mixer), IndexOf(groupType), parent, config,
                                  maxBufferSize);
}

}
