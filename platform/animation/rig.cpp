#include "platform/animation/rig.h"

#include <cstring>

namespace Engine {

void Rig::Bind(Node& root, const AnimationClip& clip) {
    std::vector<int>& channels = _trackChannels[&clip];
    channels.clear();
    for (const AnimationTrack& track : clip.Tracks()) {
        const Ref<Node> node = track.node == "." ? Ref<Node>(root) : root.Find(track.node);
        channels.push_back(node ? ChannelOf(node->GetTransform(), track.channel) : -1);
    }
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
    const float place = clip.Wrapped(phase);
    const std::vector<int>& channels = _trackChannels.at(&clip);
    for (size_t track = 0; track < channels.size(); ++track) {
        if (channels[track] < 0) continue;
        _channels[channels[track]].LayerSum += clip.Tracks()[track].Sample(place) * weight;
        _channels[channels[track]].LayerWeight += weight;
    }
}

void Rig::EndLayer(float weight, bool additive) {
    for (Channel& channel : _channels) {
        const float covered = std::exchange(channel.LayerWeight, 0) * weight;
        channel.Value = channel.Value * (additive ? 1 : 1 - covered) + std::exchange(channel.LayerSum, {}) * weight;
    }
}

// Angles are compared by their bits: a turn by -0 degrees is not quite a turn by 0.
Quaternion Rig::TurnOf(Channel& channel, Vector3 degrees) {
    if (!channel.Turned || std::memcmp(&channel.TurnDegrees, &degrees, sizeof degrees) != 0) {
        channel.Turned = true;
        channel.TurnDegrees = degrees;
        channel.Turn = Euler(degrees);
    }
    return channel.Turn;
}

void Rig::Apply() {
    for (Channel& channel : _channels) {
        const Vector3 value = std::exchange(channel.Value, {});
        Transform* target = channel.Target.Get();
        if (!target) continue;
        switch (channel.Kind) {
            case PoseChannel::Position: target->SetLocalPosition(channel.RestVector + value); break;
            case PoseChannel::Rotation: target->SetLocalRotation(channel.RestRotation * TurnOf(channel, value)); break;
            case PoseChannel::Scale: target->SetLocalScale(channel.RestVector * (value + 1.0f)); break;
        }
    }
}

}
