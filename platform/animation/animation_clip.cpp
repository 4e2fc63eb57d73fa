#include "platform/animation/animation_clip.h"

#include "platform/assets/registry.h"

namespace Engine {
namespace {

// A lone number is the commonest movement of its channel: a rise, a swing about x, an even scale.
Vector3 ReadChange(const Data& data, PoseChannel channel) {
    if (channel == PoseChannel::Scale) return Read<Vector3>(data) - 1.0f;
    if (!data.IsScalar()) return Read<Vector3>(data);
    return (channel == PoseChannel::Position ? Axis::Up : Axis::Right) * data.Float();
}

// Repeats a loop's keys on both sides, so that it is as smooth across its seam as anywhere else.
std::vector<Curve::Key> Cycled(const std::vector<Curve::Key>& keys) {
    std::vector<Curve::Key> cycled;
    for (const float round : {-1.0f, 0.0f, 1.0f}) {
        for (const Curve::Key& key : keys) cycled.push_back({key.time + round, key.value});
    }
    return cycled;
}

AnimationTrack ReadTrack(const Data& data, PoseChannel channel, bool loop, bool smooth) {
    const auto values = TimedValues(data, loop);
    // Keys that reach from end to end, such as a whole turn, are meant to be played as written.
    const bool closed = !values.empty() && values.back().first - values.front().first >= 1;
    AnimationTrack track{data.Key(), channel, {}, true};
    for (int axis = 0; axis < 3; ++axis) {
        std::vector<Curve::Key> keys;
        for (const auto& [time, value] : values) keys.push_back({time, ReadChange(*value, channel)[axis]});
        track.axes[axis] = Curve(loop && !closed ? Cycled(keys) : keys, smooth);
    }
    track.level = std::ranges::all_of(track.axes, &Curve::IsLevel);
    return track;
}

}

Vector3 AnimationTrack::Sample(float phase) const {
    if (!sharedTimes) return {axes[0].Evaluate(phase), axes[1].Evaluate(phase), axes[2].Evaluate(phase)};
    const size_t next = level ? axes[0].LevelKeyAfter(phase) : axes[0].KeyAfter(phase);
    if (next == 0 || next == axes[0].KeyCount()) {
        return {axes[0].EvaluateBefore(next, phase), axes[1].EvaluateBefore(next, phase),
                axes[2].EvaluateBefore(next, phase)};
    }
    return {axes[0].Within(next, phase), axes[1].Within(next, phase), axes[2].Within(next, phase)};
}

REGISTER_TYPE(AnimationClip)

void AnimationClip::OnLoaded() {
    if (!(_length > 0)) throw ContentError("The length of a clip must be above 0");
    _tracks.clear();
    AddTracks(_position, PoseChannel::Position);
    AddTracks(_rotation, PoseChannel::Rotation);
    AddTracks(_scale, PoseChannel::Scale);
    _moveTrack = ReadTrack(_move, PoseChannel::Position, false, !_loop);
    _round = {_moveTrack.Sample(1), _turn.Evaluate(1)};
}

void AnimationClip::AddTracks(const Data& nodes, PoseChannel channel) {
    for (const Data& keys : nodes.Members()) _tracks.push_back(ReadTrack(keys, channel, _loop, _smooth));
}

RootMotion AnimationClip::MotionAt(float phase) const {
    const float rounds = _loop ? std::floor(phase) : 0;
    const float place = Wrapped(phase);
    return {_round.move * rounds + _moveTrack.Sample(place), _round.turn * rounds + _turn.Evaluate(place)};
}

bool AnimationClip::Passes(float moment, float from, float to) const {
    const float next = _loop ? moment + std::ceil(from - moment) : moment;
    return next >= from && next < to;
}

}
