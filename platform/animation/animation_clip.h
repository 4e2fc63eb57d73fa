// Keyframes on the nodes of a jointed model. docs/areas/animation.md gives the form.
// Times within a clip are phases: 0 at its start, 1 at its end, and beyond that further rounds of a loop.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/animation/curve.h"
#include "platform/assets/asset.h"
#include "platform/assets/data.h"
#include "platform/base/maths.h"
#include "platform/base/prefetch.h"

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

    struct Key {
        Vector3 value;
        Vector3 slope;
    };

private:
    friend class AnimationClip;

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

// Aligned, so that what a step reads of it lies in one line.
class alignas(CacheLineBytes) AnimationClip : public Asset {
public:
    float Length() const { return _length; }
    bool Loops() const { return _loop; }
    const std::vector<AnimationTrack>& Tracks() const { return _tracks; }
    const std::vector<AnimationEvent>& Events() const { return _events; }

    // The place in the clip that a phase shows.
    float Wrapped(float phase) const { return _loop ? phase - std::floor(phase) : Clamp01(phase); }
    // Hands `use(track, value)` the value of each track at a place, as the track's Sample gives it, in the order of
    // Tracks(). Tracks whose keys have the same times find the place among them once.
    template <class Use>
    void SampleTracks(float place, Use&& use) const {
        Sample(
            place, use, _tables ? _tables->trackCount : 0, [](size_t track) { return track; }, ~0u);
    }
    // Only the tracks listed, in the order listed, which use the lists of times that ListsOf gives: only those lists
    // are searched ahead of the tracks, and only the tracks' keys are read. Those that the clip no longer has are
    // passed over.
    template <class Use>
    void SampleTracks(float place, Use&& use, std::span<const uint32_t> tracks, uint32_t lists) const {
        Sample(
            place, use, tracks.size(), [tracks](size_t at) { return size_t{tracks[at]}; }, lists);
    }
    uint32_t ListsOf(std::span<const uint32_t> tracks) const;
    RootMotion MotionAt(float phase) const;
    // Whether a moment of the clip lies in [from, to).
    bool Passes(float moment, float from, float to) const;

    STORED_FIELDS(_length, _loop, _smooth, _position, _rotation, _scale, _move, _turn, _events)
    void OnLoaded() override;

private:
    // The tables that sampling reads, as LayOutKeys makes them: each list of key times once, and the keys of the
    // tracks that share a list side by side, time by time, so that a place in the clip is found once for them all and
    // its keys lie together.
    struct KeyTimes {
        uint32_t first = 0;  // in the times
        uint32_t count = 0;
        uint32_t keys = 0;   // in _keys: the first key of the first track that moves, then the next track's
        uint32_t width = 0;  // how many moving tracks have these times: the step from one key of a track to its next
    };
    // Where a place lies among the times of a list: before its first key (0), after its last (count), or between.
    struct Place {
        uint32_t next;
        Curve::Span span;
    };
    static Place Locate(const float* times, uint32_t count, float place);

    // A track as sampling reads it. A held track's value lies in the held values, a moving one's first key in _keys.
    struct TrackKeys {
        uint32_t at = 0;
        uint16_t times = 0;  // in the lists
        uint8_t level = 0;   // one bit for each axis that is level
        uint8_t flags = 0;
    };
    static constexpr uint8_t Held = 1, Smooth = 2;
    // A held value at the ends of its keys, and between them, where it gained a zero.
    struct HeldValue {
        Vector3 ends;
        Vector3 between;
    };
    // Every table but the keys lies in one block, this first and its lists right after it: a step asks for the whole
    // block at once, through the one pointer that lies beside the length.
    struct Tables {
        const TrackKeys* tracks;
        const HeldValue* held;
        const float* times;
        const AnimationTrack::Key* keys;
        uint32_t lists;
        uint32_t trackCount;

        const KeyTimes* Lists() const { return reinterpret_cast<const KeyTimes*>(this + 1); }
    };

    // Of the first few lists of times, those that `lists` has a bit for are searched ahead of the tracks.
    static constexpr size_t KeptPlaces = 8;
    template <class Use, class TrackAt>
    void Sample(float place, Use&& use, size_t count, TrackAt&& trackAt, uint32_t lists) const;
    void AddTracks(const Data& nodes, PoseChannel channel);
    void LayOutKeys();

    // What a step reads of every clip that it blends lies in the line after the asset's own: the length, the tables'
    // block, the motion of a round, the events and whether the clip moves its model at all.
    float _length = 1;
    bool _loop = false;
    bool _smooth = true;
    uint16_t _tableLines = 0;  // the lines that the block of tables takes
    const Tables* _tables = nullptr;
    RootMotion _round;  // the motion of one whole round of a loop
    std::vector<AnimationEvent> _events;
    bool _moves = false;  // whether it has keys of root motion

    std::unique_ptr<std::byte[]> _tableBlock;
    std::vector<AnimationTrack::Key> _keys;

    Data _position, _rotation, _scale, _move;
    Curve _turn;

    std::vector<AnimationTrack> _tracks;
    AnimationTrack _moveTrack;
};

template <class Use, class TrackAt>
void AnimationClip::Sample(float place, Use&& use, size_t count, TrackAt&& trackAt, uint32_t used) const {
    // What the tracks read lies in one block and, for each list, in the one or two rows of keys about the place: all
    // of it is asked for before the first track is read, so that its reads overlap instead of each waiting behind the
    // one before.
    if (!_tables || count == 0) return;
    PrefetchBytes(_tables, static_cast<size_t>(_tableLines) * CacheLineBytes);
    const Tables& tables = *_tables;
    const KeyTimes* const lists = tables.Lists();

    // The places in the first few lists that the tracks use, which are all that content has; any further are found
    // track by track.
    constexpr size_t Kept = KeptPlaces;
    std::array<Place, Kept> places;
    const size_t kept = std::min<size_t>(tables.lists, Kept);
    for (size_t list = 0; list < kept; ++list) {
        if (!(used & (1u << list))) continue;
        const KeyTimes& times = lists[list];
        places[list] = Locate(tables.times + times.first, times.count, place);
        if (times.width == 0 || times.count == 0) continue;
        const uint32_t next = places[list].next;
        const bool between = next != 0 && next != times.count;
        const uint32_t row = next == 0 ? 0 : next - 1;
        PrefetchBytes(tables.keys + times.keys + static_cast<size_t>(row) * times.width,
                      (between ? 2 : 1) * static_cast<size_t>(times.width) * sizeof(AnimationTrack::Key));
    }

    for (size_t at = 0; at < count; ++at) {
        const size_t track = trackAt(at);
        if (track >= tables.trackCount) continue;
        const TrackKeys& keys = tables.tracks[track];
        const KeyTimes& times = lists[keys.times];
        const Place where = keys.times < Kept && (used >> keys.times & 1)
                                ? places[keys.times]
                                : Locate(tables.times + times.first, times.count, place);
        if (keys.flags & Held) {
            const HeldValue& held = tables.held[keys.at];
            use(track, where.next == 0 || where.next == times.count ? held.ends : held.between);
            continue;
        }
        if (where.next == 0) {
            use(track, tables.keys[keys.at].value);
            continue;
        }
        if (where.next == times.count) {
            use(track, tables.keys[keys.at + (times.count - 1) * times.width].value);
            continue;
        }
        const AnimationTrack::Key& from = tables.keys[keys.at + (where.next - 1) * times.width];
        const AnimationTrack::Key& to = tables.keys[keys.at + where.next * times.width];
        const bool smooth = keys.flags & Smooth;
        Vector3 value;
        for (int axis = 0; axis < 3; ++axis) {
            value[axis] = keys.level & (1 << axis) ? from.value[axis] + 0.0f
                                                   : where.span.Between(from.value[axis], from.slope[axis],
                                                                        to.value[axis], to.slope[axis], smooth);
        }
        use(track, value);
    }
}

}
