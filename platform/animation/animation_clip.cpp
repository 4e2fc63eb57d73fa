/*
 * Turns written keyframes into tracks of values and slopes, then packs a clip's tracks into tables
 * that can be sampled with few reads. OnLoaded runs the steps in order: the node tracks, the root
 * motion, and last LayOutKeys, which copies from the finished tracks. The tables point into
 * _tableBlock and _keys, so neither may be changed without laying out again. A single track can
 * also be sampled by itself, and both ways must give the same value.
 */
#include "platform/animation/animation_clip.h"

#include <cstring>
#include <new>

#include "platform/assets/registry.h"

namespace Engine {
namespace {

// A lone number is the commonest movement of its channel: a rise, a swing about x, an even scale.
Vector3 ReadChange(const Data& data, PoseChannel channel) {
    // A scale is written as a factor but kept as a change from rest: 1 becomes 0, and 1.5 becomes
    // 0.5.
    if (channel == PoseChannel::Scale) return Read<Vector3>(data) - 1.0f;
    if (!data.IsScalar()) return Read<Vector3>(data);
    return (channel == PoseChannel::Position ? Axis::Up : Axis::Right) * data.Float();
}

AnimationTrack ReadTrack(const Data& data, PoseChannel channel, bool loop, bool smooth) {
    const auto values = TimedValues(data, loop);
    // Keys that reach from end to end, such as a whole turn, are meant to be played as written.
    const bool closed = !values.empty() && values.back().first - values.front().first >= 1;
    // A loop's keys are repeated on both sides, so that it is as smooth across its seam as anywhere else.
    std::vector<float> times;
    std::vector<Vector3> changes;
    // Looped keys at 0.25 and 0.75 become -0.75, -0.25, 0.25, 0.75, 1.25 and 1.75, so phase 0 lies
    // between two keys. Unclosed keys span less than 1, so the rounds never overlap and the times
    // stay sorted.
    for (const float round : loop && !closed ? std::vector<float>{-1, 0, 1} : std::vector<float>{0}) {
        for (const auto& [time, value] : values) {
            times.push_back(time + round);
            changes.push_back(ReadChange(*value, channel));
        }
    }
    return AnimationTrack(data.Key(), channel, std::move(times), changes, smooth);
}

}

// Needs a time for each value. All values are stored first, because the slopes of an axis are
// worked out from its whole row of keys.
AnimationTrack::AnimationTrack(std::string node, PoseChannel channel, std::vector<float> times,
                               const std::vector<Vector3>& values, bool smooth)
    : node(std::move(node)), channel(channel), _times(std::move(times)), _smooth(smooth) {
    for (const Vector3& value : values) _keys.push_back({value, {}});
    for (int axis = 0; axis < 3; ++axis) {
        std::vector<Curve::Key> keys;
        for (size_t i = 0; i < _keys.size(); ++i) keys.push_back({_times[i], _keys[i].value[axis]});
        const std::vector<float> slopes = Curve::SlopesOf(keys);
        for (size_t i = 0; i < _keys.size(); ++i) _keys[i].slope[axis] = slopes[i];
        _level[axis] = Curve::IsLevel(keys);
    }
    _held = _level[0] && _level[1] && _level[2];
}

Vector3 AnimationTrack::Sample(float phase) const {
    if (_times.empty()) return {};
    size_t next = 0;
    if (_held) {
        // A held track has the same value at each key, so between the ends the first pair serves
        // without a search.
        next = phase < _times.front() ? 0 : phase < _times.back() ? 1 : _times.size();
    } else {
        // A place exactly on a key counts as past it. So the span found has from <= phase < to and
        // is never of zero length, even where two keys share a time.
        next = std::ranges::upper_bound(_times, phase) - _times.begin();
    }
    if (next == 0) return _keys.front().value;
    if (next == _times.size()) return _keys.back().value;

    const Key& from = _keys[next - 1];
    const Key& to = _keys[next];
    const Curve::Span span(_times[next - 1], _times[next], phase);
    Vector3 value;
    for (int axis = 0; axis < 3; ++axis) {
        // Adding 0.0f turns -0 into 0 and changes nothing else. LayOutKeys does the same for held
        // values, so both ways of sampling agree to the bit.
        value[axis] = _level[axis]
                          ? from.value[axis] + 0.0f
                          : span.Between(from.value[axis], from.slope[axis], to.value[axis], to.slope[axis], _smooth);
    }
    return value;
}

REGISTER_TYPE(AnimationClip)

void AnimationClip::OnLoaded() {
    // Written as a negation so that NaN is refused too; the animator divides by lengths.
    if (!(_length > 0)) throw ContentError("The length of a clip must be above 0");
    _tracks.clear();
    // This order fixes the track numbers that SampleTracks and ListsOf use.
    AddTracks(_position, PoseChannel::Position);
    AddTracks(_rotation, PoseChannel::Rotation);
    AddTracks(_scale, PoseChannel::Scale);
    // MotionAt adds whole rounds itself, so these keys are not repeated even in a loop, and a
    // looping clip moves unsmoothed between them.
    _moveTrack = ReadTrack(_move, PoseChannel::Position, false, !_loop);
    _round = {_moveTrack.Sample(1), _turn.Evaluate(1)};
    _moves = !_moveTrack._times.empty() || !_turn.IsEmpty();
    LayOutKeys();
}

void AnimationClip::LayOutKeys() {
    std::vector<TrackKeys> trackKeys;
    std::vector<KeyTimes> keyLists;
    std::vector<float> keyTimes;
    std::vector<HeldValue> held;
    _keys.clear();

    // Times are the same when their bits are.
    std::vector<uint16_t> listOf;
    for (const AnimationTrack& track : _tracks) {
        const auto same = [&](const KeyTimes& list) {
            return list.count == track._times.size() &&
                   std::memcmp(keyTimes.data() + list.first, track._times.data(), list.count * sizeof(float)) == 0;
        };
        auto found = std::ranges::find_if(keyLists, same);
        if (found == keyLists.end()) {
            // Lists are numbered in 16 bits, so the last number allowed is 65535.
            if (keyLists.size() > UINT16_MAX) throw ContentError("A clip has too many tracks");
            keyLists.push_back({static_cast<uint32_t>(keyTimes.size()), static_cast<uint32_t>(track._times.size())});
            keyTimes.insert(keyTimes.end(), track._times.begin(), track._times.end());
            found = keyLists.end() - 1;
        }
        listOf.push_back(static_cast<uint16_t>(found - keyLists.begin()));
        // Held tracks take no room in _keys, so only moving ones widen the list's rows.
        if (!track._held) ++found->width;
    }
    size_t keys = 0;
    for (KeyTimes& list : keyLists) {
        // Two moving tracks with 3 times start at 0 and take 6 keys; the next list then starts at
        // 6.
        list.keys = static_cast<uint32_t>(keys);
        keys += static_cast<size_t>(list.width) * list.count;
    }
    _keys.resize(keys);

    std::vector<uint32_t> filled(keyLists.size());
    for (size_t index = 0; index < _tracks.size(); ++index) {
        const AnimationTrack& track = _tracks[index];
        TrackKeys& keys = trackKeys.emplace_back();
        keys.times = listOf[index];
        // Bits 1, 2 and 4 stand for x, y and z, so a track level in x and z gets 5.
        for (int axis = 0; axis < 3; ++axis) keys.level |= track._level[axis] ? 1 << axis : 0;
        keys.flags = track._smooth ? Smooth : 0;
        if (track._held) {
            keys.flags |= Held;
            keys.at = static_cast<uint32_t>(held.size());
            const Vector3 value = track._keys.empty() ? Vector3() : track._keys.front().value;
            held.push_back({value, track._keys.empty() ? Vector3() : value + 0.0f});
            continue;
        }
        const KeyTimes& list = keyLists[keys.times];
        keys.at = list.keys + filled[keys.times]++;
        // In a list of width 2 that starts at 0, the second track's keys go to 1, 3 and 5, each
        // beside the first track's key of the same time.
        for (size_t key = 0; key < track._keys.size(); ++key) _keys[keys.at + key * list.width] = track._keys[key];
    }

    // The block: the tables' whereabouts, the lists, the tracks, the held values and the times, from the start of a
    // line.
    const size_t listsAt = sizeof(Tables);
    // Tables::Lists() looks right behind the header, so the lists must stay first.
    const size_t tracksAt = listsAt + keyLists.size() * sizeof(KeyTimes);
    const size_t heldAt = tracksAt + trackKeys.size() * sizeof(TrackKeys);
    const size_t timesAt = heldAt + held.size() * sizeof(HeldValue);
    const size_t bytes = timesAt + keyTimes.size() * sizeof(float);
    const size_t lines = (bytes + CacheLineBytes - 1) / CacheLineBytes;
    if (lines > UINT16_MAX) throw ContentError("A clip has too many keys");
    _tableBlock = std::make_unique<std::byte[]>(lines * CacheLineBytes + CacheLineBytes - 1);
    // Steps up to the next line boundary: with lines of 64 bytes, address 100 moves by 28 to 128.
    // The spare bytes allocated above make room for this.
    std::byte* const block = _tableBlock.get() + (-reinterpret_cast<uintptr_t>(_tableBlock.get()) % CacheLineBytes);
    // An empty list may have no storage at all, which memcpy may not be given.
    const auto put = [block](size_t at, const auto& items) {
        if (!items.empty()) std::memcpy(block + at, items.data(), items.size() * sizeof(items[0]));
    };
    put(listsAt, keyLists);
    put(tracksAt, trackKeys);
    put(heldAt, held);
    put(timesAt, keyTimes);
    // Takes the address of _keys' storage, so _keys must have its final size by now.
    _tables = new (block) Tables{reinterpret_cast<const TrackKeys*>(block + tracksAt),
                                 reinterpret_cast<const HeldValue*>(block + heldAt),
                                 reinterpret_cast<const float*>(block + timesAt),
                                 _keys.data(),
                                 static_cast<uint32_t>(keyLists.size()),
                                 static_cast<uint32_t>(trackKeys.size())};
    _tableLines = static_cast<uint16_t>(lines);
}

// The first key after the place, as std::upper_bound finds it, but without branches on the times: where the place falls
// changes from frame to frame, which a branch would guess wrong.
AnimationClip::Place AnimationClip::Locate(const float* times, uint32_t count, float place) {
    uint32_t next = 0;
    if (count > 0) {
        const float* last = times;  // the last key at or before the place, or else the first
        // For times 0, 0.25, 0.5, 0.75 and place 0.6, the first halving moves to 0.5 and the
        // second stays there; the step below then adds one and gives 3.
        for (uint32_t length = count; length > 1;) {
            const uint32_t half = length / 2;
            last = place < last[half] ? last : last + half;
            length -= half;
        }
        next = static_cast<uint32_t>(last - times) + !(place < *last);
    }
    // At either end there is no span to fill, so callers must check next before they use it.
    if (next == 0 || next == count) return {next, {}};
    return {next, Curve::Span(times[next - 1], times[next], place)};
}

void AnimationClip::AddTracks(const Data& nodes, PoseChannel channel) {
    for (const Data& keys : nodes.Members()) _tracks.push_back(ReadTrack(keys, channel, _loop, _smooth));
}

RootMotion AnimationClip::MotionAt(float phase) const {
    // A looped phase of 2.25 is two whole rounds plus the motion at 0.25; -0.25 is minus one round
    // plus the motion at 0.75.
    const float rounds = _loop ? std::floor(phase) : 0;
    // Without keys, the track and the curve give zero at every place.
    if (!_moves) return {_round.move * rounds + Vector3(), _round.turn * rounds + 0.0f};
    const float place = Wrapped(phase);
    return {_round.move * rounds + _moveTrack.Sample(place), _round.turn * rounds + _turn.Evaluate(place)};
}

bool AnimationClip::Passes(float moment, float from, float to) const {
    // The first repeat of the moment at or after the start: for 0.25 and a step from 1.9 to 2.4
    // that is 2.25, which passes. As the end is left out, adjoining steps never both report a
    // moment, and a step backwards reports none.
    const float next = _loop ? moment + std::ceil(from - moment) : moment;
    return next >= from && next < to;
}

uint32_t AnimationClip::ListsOf(std::span<const uint32_t> tracks) const {
    uint32_t lists = 0;
    if (!_tables) return lists;
    for (const uint32_t track : tracks) {
        // Only the first KeptPlaces lists have a bit; Sample searches later ones track by track.
        // Lists 0 and 2 give 5.
        if (track < _tables->trackCount && _tables->tracks[track].times < KeptPlaces)
            lists |= 1u << _tables->tracks[track].times;
    }
    return lists;
}

}
