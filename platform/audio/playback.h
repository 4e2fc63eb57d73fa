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

    // From the source's place in its clip. While it plays, its place is kept here.
    void Add(AudioSource& source);
    // Leaves the source at the place it reached.
    void Remove(AudioSource& source);
    // Takes over a playing source's new pitch and looping.
    void Restyle(const AudioSource& source);
    void Add(AudioListener& listener) { _listeners.push_back(&listener); }
    void Remove(AudioListener& listener) { std::erase(_listeners, &listener); }

    // A point in the listener's space, unscaled.
    Vector3 AsHeard(Vector3 point) const;
    void Update();

private:
    // What moving a playing source on needs, side by side for all of them, so that a frame touches no source that
    // plays on.
    struct Playing {
        AudioSource* Source;
        Owner Clip;  // the clip's life
        float Length;
        float Rate;  // seconds of the clip a second
        float Played;
        bool Loop;
    };

    struct Candidate {
        const Playing* Entry;
        float Gain;
    };

    void AssignChannels();
    void Sound(const Candidate& candidate);
    void Silence(AudioSource& source);
    // False once the source has ended.
    static bool Advance(Playing& playing, float seconds);

    std::unique_ptr<AudioOutput::Device> _device;
    std::vector<Playing> _sources;
    std::vector<AudioListener*> _listeners;
    std::vector<Candidate> _candidates;
};

}
