// The content that the audio service reads: its mixers, and the table of clips by key.
#pragma once

#include <string>

#include "game/core/config/game_config_base.h"
#include "game/settings/data/resources_data_base.h"
#include "platform/assets/content.h"
#include "platform/audio/audio_mixer.h"

namespace GameCore::AudioSystem {

namespace ResourcesBase {

using AudioClipAssetReference = Engine::AssetReference;

class AudioClipResourcesData : public ResourcesSystem::ResourcesDataBase<std::string, AudioClipAssetReference> {};

// One loaded clip.
struct AudioAssetContainer {
    std::string Key;
    AudioClipAssetReference Reference;
};

}

namespace Mixer {

class AudioMixerConfiguration : public Configuration::GameConfigBase {
public:
    Engine::Ref<Engine::AudioMixer> GameMixer;
    Engine::Ref<Engine::AudioMixer> SoundCheckMixer;
    // The snapshots, which both mixers have, in which a mixer is heard and is silent.
    std::string PlaySnapshotTag;
    std::string StopSnapshotTag;

    STORED_FIELDS(GameMixer, SoundCheckMixer, PlaySnapshotTag, StopSnapshotTag)
};

}
}
