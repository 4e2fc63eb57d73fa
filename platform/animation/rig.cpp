#include "platform/animation/rig.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace Engine {

void Rig::Bind(Node& root, const AnimationClip& clip) {
    const auto at = std::ranges::lower_bound(_clips, &clip, std::less<>());
    const auto index = at - _clips.begin();
    if (at == _clips.end() || *at != &clip) {
        _clips.insert(at, &clip);
        _bound.insert(_bound.begin() + index, {static_cast<uint32_t>(_trackChannels.size()), 0});
    }
    // A clip bound again takes the place of its old bindings, which go from the list.
    BoundClip& bound = _bound[index];
    _trackChannels.erase(_trackChannels.begin() + bound.first, _trackChannels.begin() + bound.first + bound.count);
    for (BoundClip& other : _bound) {
        if (other.first > bound.first) other.first -= bound.count;
    }
    bound.first = static_cast<uint32_t>(_trackChannels.size());
    bound.count = static_cast<uint32_t>(clip.Tracks().size());
    for (const AnimationTrack& track : clip.Tracks()) {
        const Ref<Node> node = track.node == "." ? Ref<Node>(root) : root.Find(track.node);
        _trackChannels.push_back(node ? ChannelOf(node->GetTransform(), track.channel) : -1);
    }
}

Rig::BoundClip Rig::BoundOf(const AnimationClip& clip) const {
    const auto at = std::ranges::lower_bound(_clips, &clip, std::less<>());
    if (at == _clips.end() || *at != &clip) throw std::out_of_range("The clip is not bound to this rig");
    return _bound[at - _clips.begin()];
}

int Rig::ChannelOf(Transform& target, PoseChannel kind) {
    const auto found = std::ranges::find_if(
        _channels, [&](const Channel& channel) { return channel.Target.Get() == &target && channel.Kind == kind; });
    const int index = static_cast<int>(found - _channels.begin());
    if (found == _channels.end()) {
        _channels.push_back({target, kind, kind == PoseChannel::Scale ? target.LocalScale() : target.LocalPosition(),
                             target.LocalRotation()});
    }
    return index;
}

void Rig::Add(const AnimationClip& clip, float phase, float weight) {
    _layerAdded = true;
    const BoundClip bound = BoundOf(clip);
    const int32_t* channels = _trackChannels.data() + bound.first;
    clip.SampleTracks(clip.Wrapped(phase), [&](size_t track, Vector3 value) {
        // A clip whose tracks changed after it was bound moves only those that were bound.
        if (track >= bound.count || channels[track] < 0) return;
        Channel& channel = _channels[channels[track]];
        channel.LayerSum += value * weight;
        channel.LayerWeight += weight;
    });
}

void Rig::EndLayer(float weight, bool additive) {
    // A layer that added nothing covers nothing, and its sums are zero: of the mix only the zero added is left, which
    // turns a negative zero positive. A weight that is negative, infinite or not a number goes the long way.
    if (!std::exchange(_layerAdded, false) && !std::signbit(weight) && std::isfinite(weight)) {
        for (Channel& channel : _channels) channel.Value = channel.Value + 0.0f;
        return;
    }
    for (Channel& channel : _channels) {
        const float covered = std::exchange(channel.LayerWeight, 0) * weight;
        channel.Value = channel.Value * (additive ? 1 : 1 - covered) + std::exchange(channel.LayerSum, {}) * weight;
    }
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

void Rig::Apply() {
    for (Channel& channel : _channels) {
        const Vector3 value = std::exchange(channel.Value, {});
        Transform* target = channel.Target.Get();
        if (!target) continue;
        switch (channel.Kind) {
            case PoseChannel::Position: target->SetLocalPosition(channel.RestVector + value); break;
            case PoseChannel::Rotation: target->SetLocalRotation(RotationOf(channel, value)); break;
            case PoseChannel::Scale: target->SetLocalScale(channel.RestVector * (value + 1.0f)); break;
        }
    }
}

}
