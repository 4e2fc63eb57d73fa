/*
 * Keeps the place of playing sources in their clips moving, with or without a device, and once a
 * frame shares out the device's channels. Update assigns channels first and then advances the
 * places, stopping sources that have ended. A clip's samples are made on another thread and
 * uploaded on the first frame that finds them ready; until then its sources advance unheard. A
 * source's _channel is -1 whenever it holds no channel, and Sound and Silence are what change it
 * here.
 */
#include "platform/audio/playback.h"

#include <future>

#include "platform/base/audience.h"
#include "platform/base/loop.h"

namespace Engine {

// Music takes a good part of a second to synthesise, which no frame should wait for.
class AudioOutput::PreparedClip {
public:
    // The task gets its own copy of the recipe, as std::async copies its arguments. Destroying the
    // clip before the task is done waits for it.
    explicit PreparedClip(const Synthesis::Recipe& recipe)
        : _samples(std::async(std::launch::async, Synthesis::Synthesise, recipe)) {}

    // Null until the samples are ready.
    const std::shared_ptr<Buffer>& On(Device& device) {
        // A wait of zero seconds only polls. get() empties the future, so the check of _buffer
        // must come first to keep later calls away from it.
        if (!_buffer && _samples.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            _buffer = device.Upload(_samples.get());
        }
        return _buffer;
    }

private:
    std::future<Synthesis::Samples> _samples;
    std::shared_ptr<Buffer> _buffer;
};

namespace {

constexpr float InaudibleGain = 1e-4f;

const Loop::System playSounds(
    Phase::Layout, [] { Playback::Instance().Update(); }, 100);
const ResetHook closeSoundDevice([] { Playback::Instance().CloseDevice(); }, ResetHook::Last);

}

Playback& Playback::Instance() {
    // Never destroyed, since sources may outlive any static. It empties itself as they are disabled.
    static auto* const playback = new Playback;
    return *playback;
}

bool Playback::OpenDevice() {
    if (!_device) _device = AudioOutput::Device::Open();
    Audience::SetSoundDevice(_device != nullptr);
    return _device != nullptr;
}

void Playback::CloseDevice() {
    // Must come before the device goes, since Silence calls it and sets the channel back to -1.
    // The entries stay in the list and go on advancing.
    for (const Playing& playing : _sources) Silence(*playing.Source);
    _device.reset();
    Audience::SetSoundDevice(false);
}

void Playback::Prepare(AudioClip& clip) const {
    if (_device && !clip._prepared) clip._prepared = std::make_shared<AudioOutput::PreparedClip>(clip._recipe);
}

void Playback::Add(AudioSource& source) {
    // The source must have a clip. The list does not own the source, so it has to be removed
    // before it dies.
    _sources.push_back({&source, source._clip.Life(), source._clip->Length(), std::abs(source._pitch),
                        source._playedTime, source._loop});
}

void Playback::Remove(AudioSource& source) {
    Silence(source);
    const auto playing = std::ranges::find(_sources, &source, &Playing::Source);
    if (playing == _sources.end()) return;
    source._playedTime = playing->Played;
    _sources.erase(playing);
}

void Playback::Restyle(const AudioSource& source) {
    const auto playing = std::ranges::find(_sources, &source, &Playing::Source);
    if (playing == _sources.end()) return;
    playing->Rate = std::abs(source._pitch);
    playing->Loop = source._loop;
}

Vector3 Playback::AsHeard(Vector3 point) const {
    // The listener added last is the one that hears; without one, points are taken as they are.
    if (_listeners.empty()) return point;
    const Transform& ears = _listeners.back()->GetTransform();
    return ears.InverseTransformDirection(point - ears.Position());
}

void Playback::Update() {
    if (_device) AssignChannels();
    // Backwards, since a source that ends leaves the list.
    for (size_t i = _sources.size(); i-- > 0;) {
        if (!Advance(_sources[i], Time::UnscaledDelta())) _sources[i].Source->Stop();
    }
}

bool Playback::Advance(Playing& playing, float seconds) {
    // The end is tested before the move, so a source that passes it is stopped on the next update.
    // With a length of 2, a place of 1.9 and a move of 0.2, a loop wraps to 0.1, while any other
    // source stays at 2.1 until then.
    if (!playing.Clip.IsAlive() || playing.Played >= playing.Length) return false;
    playing.Played += seconds * playing.Rate;
    if (playing.Loop) playing.Played = std::fmod(playing.Played, playing.Length);
    return true;
}

void Playback::AssignChannels() {
    // The entries point into _sources, so they hold only until that list next changes, and are
    // rebuilt on each call.
    _candidates.clear();
    for (const Playing& playing : _sources) {
        AudioSource& source = *playing.Source;
        const float gain = source._clip ? source.AudibleGain() : 0;
        if (gain > InaudibleGain) {
            _candidates.push_back({&playing, gain});
        } else {
            Silence(source);
        }
    }
    // Lower priority numbers come first, and the louder first among equals: priority 1 at gain 0.2
    // goes before priority 2 at 0.9.
    std::ranges::sort(_candidates, {},
                      [](const Candidate& c) { return std::pair(c.Entry->Source->_priority, -c.Gain); });
    // Those left over give up their channels before any candidate is sounded, so that a newcomer
    // finds one free in the same frame.
    for (; _candidates.size() > AudioOutput::Device::ChannelCount; _candidates.pop_back())
        Silence(*_candidates.back().Entry->Source);
    for (const Candidate& candidate : _candidates) Sound(candidate);
}

void Playback::Sound(const Candidate& candidate) {
    AudioSource& source = *candidate.Entry->Source;
    const float played = candidate.Entry->Played;
    // A sound close by, such as one's own weapon, would otherwise sit wholly in one ear.
    const Vector3 heard = AsHeard(source.GetTransform().Position());
    // Within 4 units the direction is drawn towards straight ahead: at distance 1 and full blend
    // it counts for a quarter.
    const float placed = source._spatialBlend * Clamp01(Length(heard) / 4);
    const AudioOutput::ChannelMix mix{candidate.Gain, std::abs(source._pitch),
                                      Lerp(Axis::Forward, Normalized(heard), placed), source._loop};
    if (source._channel >= 0) return _device->Adjust(source._channel, mix);

    Prepare(*source._clip);
    const auto& buffer = source._clip->_prepared->On(*_device);
    // Starting at the place reached, not at zero, keeps a sound in time when its samples or its
    // channel came late.
    if (buffer && played < source._clip->Length()) source._channel = _device->Start(buffer, played, mix);
}

void Playback::Silence(AudioSource& source) {
    if (source._channel >= 0) _device->Stop(std::exchange(source._channel, -1));
}

}
