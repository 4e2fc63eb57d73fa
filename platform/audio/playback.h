// The playing sources: moves them on each frame, and gives the device's channels to those that matter most.
// For this folder only.
#pragma once

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/output/device.h"

namespace Engine {

class Playback {
public:
    static Playback& Instance();

    bool OpenDevice();
    void CloseDevice();
    // Starts making the clip's samples in the background, if there is a device.
    void Prepare(AudioClip& clip) const;

    void Add(AudioSource& source) { _sources.push_back(&source); }
    void Remove(AudioSource& source);
    void Add(AudioListener& listener) { _listeners.push_back(&listener); }
    void Remove(AudioListener& listener) { std::erase(_listeners, &listener); }

    // A point in the listener's space, unscaled.
    Vector3 AsHeard(Vector3 point) const;
    void Update();

private:
    struct Candidate {
        AudioSource* Source;
        float Gain;
    };

    void AssignChannels();
    void Sound(const Candidate& candidate);
    void Silence(AudioSource& source);
    static void Advance(AudioSource& source, float seconds);

    std::unique_ptr<AudioOutput::Device> _device;
    std::vector<AudioSource*> _sources;
    std::vector<AudioListener*> _listeners;
    std::vector<Candidate> _candidates;
};

}
