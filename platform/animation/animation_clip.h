// Keyframes on the nodes of a jointed model. docs/areas/animation.md gives the form.
// Times within a clip are phases: 0 at its start, 1 at its end, and beyond that further rounds of a loop.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/animation/curve.h"
#include "platform/assets/asset.h"
#include "platform/assets/data.h"
#include "platform/base/maths.h"

namespace Engine {

enum class PoseChannel { Position, Rotation, Scale };

// One channel of one node. Its values are changes from the node's rest pose, so zero always means "as modelled".
// The three axes have their keys at the same times, so one search finds the place in all, and the keys of one time
// lie together.
struct AnimationTrack {
    std::string node;
    PoseChannel channel = PoseChannel::Position;

    AnimationTrack() = default;
    // In order of time. Each axis is sampled as a curve of its own values would be.
    AnimationTrack(std::string node, PoseChannel channel, std::vector<float> times, const std::vector<Vector3>& values,
                   bool smooth);

    Vector3 Sample(float phase) const;

private:
    struct Key {
        Vector3 value;
        Vector3 slope;
    };

    std::vector<float> _times;
    std::vector<Key> _keys;
    bool _smooth = true;
    std::array<bool, 3> _level{};  // as Curve::IsLevel, by axis
    bool _held = false;            // every axis is level, as in a held pose
};

struct AnimationEvent {
    float at = 0;
    std::string call;
    int value = 0;

    STORED_FIELDS(at, call, value)
};

// How far a clip has carried its model.
struct RootMotion {
    Vector3 move;
    float turn = 0;  // degrees about y
};

class AnimationClip : public Asset {
public:
    float Length() const { return _length; }
    bool Loops() const { return _loop; }
    const std::vector<AnimationTrack>& Tracks() const { return _tracks; }
    const std::vector<AnimationEvent>& Events() const { return _events; }

    // The place in the clip that a phase shows.
    float Wrapped(float phase) const { return _loop ? phase - std::floor(phase) : Clamp01(phase); }
    RootMotion MotionAt(float phase) const;
    // Whether a moment of the clip lies in [from, to).
    bool Passes(float moment, float from, float to) const;

    STORED_FIELDS(_length, _loop, _smooth, _position, _rotation, _scale, _move, _turn, _events)
    void OnLoaded() override;

private:
    void AddTracks(const Data& nodes, PoseChannel channel);

    float _length = 1;
    bool _loop = false;
    bool _smooth = true;
    Data _position, _rotation, _scale, _move;
    Curve _turn;
    std::vector<AnimationEvent> _events;

    std::vector<AnimationTrack> _tracks;
    AnimationTrack _moveTrack;
    RootMotion _round;  // the motion of one whole round of a loop
};

}
