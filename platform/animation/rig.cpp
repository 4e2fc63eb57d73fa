#include "platform/animation/rig.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <tuple>

#include "platform/base/prefetch.h"

namespace Engine {

void Rig::Bind(Node& root, const AnimationClip& clip) {
    // The channel of each track, in a list that keeps its room from one binding to the next.
    thread_local std::vector<int32_t> channels;
    channels.clear();
    for (const AnimationTrack& track : clip.Tracks()) {
        const Ref<Node> node = track.node == "." ? Ref<Node>(root) : root.Find(track.node);
        channels.push_back(node ? ChannelOf(node->GetTransform(), track.channel) : -1);
    }

    // A clip bound again to the channels it has changes nothing, as when a model that is used again is bound again.
    if (const Bindings* bound = _binding ? _binding.get() : _bindings.get()) {
        const auto at = std::ranges::lower_bound(bound->clips, &clip, std::less<>());
        if (at != bound->clips.end() && *at == &clip) {
            const auto first = bound->channels.begin() + bound->firsts[at - bound->clips.begin()];
            const auto last = bound->channels.begin() + bound->firsts[at - bound->clips.begin() + 1];
            if (std::ranges::equal(first, last, channels.begin(), channels.end())) return;
        }
    }

    // The clips of a model are bound one after another into this rig's own table, which the next step shares: the
    // shared one is copied once, and no table of part of them is kept.
    if (!_binding) {
        _binding = std::make_unique<Bindings>(_bindings ? *_bindings : Bindings{{}, {0}, {}});
        _bindings.reset();
    }
    Bindings& bindings = *_binding;

    // A clip bound again takes the place of its old bindings.
    const auto at = std::ranges::lower_bound(bindings.clips, &clip, std::less<>());
    const auto index = at - bindings.clips.begin();
    const auto first = bindings.channels.begin() + bindings.firsts[index];
    if (at == bindings.clips.end() || *at != &clip) {
        bindings.clips.insert(at, &clip);
        bindings.firsts.insert(bindings.firsts.begin() + index, bindings.firsts[index]);
    } else {
        const uint32_t count = bindings.firsts[index + 1] - bindings.firsts[index];
        bindings.channels.erase(first, first + count);
        for (size_t later = index + 1; later < bindings.firsts.size(); ++later) bindings.firsts[later] -= count;
    }
    bindings.channels.insert(bindings.channels.begin() + bindings.firsts[index], channels.begin(), channels.end());
    for (size_t later = index + 1; later < bindings.firsts.size(); ++later)
        bindings.firsts[later] += static_cast<uint32_t>(channels.size());
}

void Rig::Share() {
    _bindings = Shared(std::move(*_binding));
    _binding.reset();
}

std::shared_ptr<const Rig::Bindings> Rig::Shared(Bindings&& bindings) {
    struct Order {
        bool operator()(const Bindings& left, const Bindings& right) const {
            if (left.clips != right.clips)
                return std::ranges::lexicographical_compare(left.clips, right.clips, std::less<>());
            return std::tie(left.firsts, left.channels) < std::tie(right.firsts, right.channels);
        }
    };
    static std::mutex mutex;
    static std::map<Bindings, std::weak_ptr<const Bindings>, Order> kept;
    const std::lock_guard lock(mutex);
    std::erase_if(kept, [](const auto& entry) { return entry.second.expired(); });
    const auto found = kept.find(bindings);
    if (found != kept.end()) {
        if (std::shared_ptr<const Bindings> shared = found->second.lock()) return shared;
        kept.erase(found);
    }
    std::shared_ptr<const Bindings> shared = std::make_shared<const Bindings>(bindings);
    kept.emplace(std::move(bindings), shared);
    return shared;
}

int Rig::ChannelOf(Transform& target, PoseChannel kind) {
    const auto found = std::ranges::find_if(
        _channels, [&](const Channel& channel) { return channel.Target.Get() == &target && channel.Kind == kind; });
    const int index = static_cast<int>(found - _channels.begin());
    if (found == _channels.end()) {
        Channel& added = _channels.emplace_back(
            target, kind, kind == PoseChannel::Scale ? target.LocalScale() : target.LocalPosition(),
            target.LocalRotation());
        added.Plain = typeid(target) == typeid(Transform);
    }
    return index;
}

void Rig::Add(const AnimationClip& clip, float phase, float weight) {
    _layerAdded = true;
    if (_binding) Share();
    if (!_bindings) throw std::out_of_range("The clip is not bound to this rig");
    const Bindings& bindings = *_bindings;
    const auto at = std::ranges::lower_bound(bindings.clips, &clip, std::less<>());
    if (at == bindings.clips.end() || *at != &clip) throw std::out_of_range("The clip is not bound to this rig");
    const size_t index = at - bindings.clips.begin();
    const int32_t* channels = bindings.channels.data() + bindings.firsts[index];
    const size_t count = bindings.firsts[index + 1] - bindings.firsts[index];
    if (count > 0) PrefetchBytes(channels, count * sizeof(int32_t));
    const auto add = [&](size_t track, Vector3 value) {
        Channel& channel = _channels[channels[track]];
        channel.LayerSum += value * weight;
        channel.LayerWeight += weight;
    };
    // A clip whose tracks changed after it was bound moves only those that were bound.
    clip.SampleTracks(clip.Wrapped(phase), [&](size_t track, Vector3 value) {
        if (track < count && channels[track] >= 0) add(track, value);
    });
}

void Rig::EndLayer(float weight, bool additive) {
    // A layer that added nothing covers nothing, and its sums are zero: of the mix only the zero added is left, which
    // turns a negative zero positive. A weight that is negative, infinite or not a number goes the long way.
    if (!std::exchange(_layerAdded, false) && !std::signbit(weight) && std::isfinite(weight)) {
        for (Channel& channel : _channels) channel.Value = channel.Value + 0.0f;
        return;
    }
    std::ranges::for_each(_channels, [&](Channel& channel) {
        const float covered = std::exchange(channel.LayerWeight, 0) * weight;
        channel.Value = channel.Value * (additive ? 1 : 1 - covered) + std::exchange(channel.LayerSum, {}) * weight;
    });
}

// The rest rotation turned by the angles. Angles are compared by their bits: a turn by -0 degrees is not quite a turn
// by 0.
Quaternion Rig::RotationOf(Channel& channel, Vector3 degrees) {
    if (!channel.HasTurned || std::memcmp(&channel.TurnDegrees, &degrees, sizeof degrees) != 0) {
        channel.HasTurned = true;
        channel.TurnDegrees = degrees;
        channel.Turned = channel.RestRotation * Euler(degrees);
    }
    return channel.Turned;
}

void Rig::Apply() { std::ranges::for_each(_channels, Write); }

std::vector<Ref<Transform>> Rig::Tops() const {
    const auto bound = [this](const Transform* node) {
        return std::ranges::any_of(_channels, [node](const Channel& channel) { return channel.Target.Get() == node; });
    };
    std::vector<Ref<Transform>> tops;
    for (const Channel& channel : _channels) {
        Transform* const target = channel.Target.Get();
        if (!target || std::ranges::count(tops, target, [](const Ref<Transform>& top) { return top.Get(); }) > 0)
            continue;
        bool hangs = false;
        for (const Transform* above = target->Parent().Get(); above && !hangs; above = above->Parent().Get())
            hangs = bound(above);
        if (!hangs) tops.emplace_back(target);
    }
    return tops;
}

void Rig::Write(Channel& channel) {
    const Vector3 value = std::exchange(channel.Value, {});
    Transform* target = channel.Target.Get();
    if (!target) return;
    switch (channel.Kind) {
        case PoseChannel::Position:
            if (channel.Plain)
                target->Transform::SetLocalPosition(channel.RestVector + value);
            else
                target->SetLocalPosition(channel.RestVector + value);
            break;
        case PoseChannel::Rotation: target->SetLocalRotation(RotationOf(channel, value)); break;
        case PoseChannel::Scale: target->SetLocalScale(channel.RestVector * (value + 1.0f)); break;
    }
}

void Rig::Prefetch(int level) const {
    switch (level) {
        case 0:
            if (!_channels.empty()) PrefetchBytes(_channels.data(), _channels.size() * sizeof(Channel));
            if (const Bindings* bindings = _binding ? _binding.get() : _bindings.get())
                PrefetchBytes(bindings, sizeof(Bindings));
            break;
        case 1:
            for (const Channel& channel : _channels) channel.Target.Life().Prefetch();
            if (const Bindings* bindings = _binding ? _binding.get() : _bindings.get()) {
                PrefetchBytes(bindings->clips.data(), bindings->clips.size() * sizeof(bindings->clips.front()));
                PrefetchBytes(bindings->firsts.data(), bindings->firsts.size() * sizeof(bindings->firsts.front()));
            }
            break;
        default:
            // Writing a rotation, or the position of a plain transform, reads and writes only the line of its local
            // pose; the others may read any of it.
            for (const Channel& channel : _channels) {
                const Transform* target = channel.Target.Get();
                if (!target) continue;
                if (channel.Kind == PoseChannel::Rotation || (channel.Kind == PoseChannel::Position && channel.Plain))
                    target->AskForLocalPose();
                else
                    PrefetchBytes(target, sizeof(Transform));
            }
            break;
    }
}

}
