// Named groups, nested, that sounds are routed through. A group's loudness is the product of the volume set on it, its
// level in the current snapshot, and its parent's loudness; so a snapshot never overwrites a volume.
//
//     type: AudioMixer
//     groups: [{name: Master, exposed: false}, {name: Ui, parent: Master}]
//     snapshots: {Play: {}, Stop: {Master: -80}}      # decibels; the first is current at the start
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/assets/asset.h"

namespace Engine {

class AudioMixer;
class Data;

class AudioMixerGroup : public Tracked {
public:
    const std::string& Name() const { return _name; }
    AudioMixer& Mixer() const { return *_mixer; }
    // As a factor, at this moment.
    float Gain() const;

    STORED_FIELDS(_name, _parent, _exposed, _volume)

private:
    friend class AudioMixer;

    float SnapshotGain() const;

    std::string _name;
    std::string _parent;
    bool _exposed = true;
    float _volume = 0;

    AudioMixer* _mixer = nullptr;
    const AudioMixerGroup* _parentGroup = nullptr;
    float _snapshotFrom = 1;
    float _snapshotTo = 1;
};

class AudioMixer : public Asset {
public:
    // In decibels. The least is silence.
    static constexpr float LeastVolume = -80;
    static constexpr float MostVolume = 20;

    // Parents come before their children.
    std::vector<Ref<AudioMixerGroup>> Groups();
    Ref<AudioMixerGroup> FindGroup(std::string_view name);

    // False when no group of that name exposes its volume.
    bool SetVolume(std::string_view group, float decibels);
    bool TryGetVolume(std::string_view group, float& decibels);

    // Over unscaled seconds. An unknown name is an argument error.
    void TransitionTo(std::string_view snapshot, float seconds);

    STORED_FIELDS(_groups, _snapshots)
    void OnLoaded() override;

private:
    friend class AudioMixerGroup;

    struct Snapshots {
        void Load(const Data& data);

        std::vector<std::pair<std::string, std::map<std::string, float>>> Named;
    };

    std::vector<AudioMixerGroup> _groups;
    Snapshots _snapshots;
    float _transitionStart = 0;
    float _transitionLength = 0;
};

}
