// Binds clips to the nodes of one model, and mixes them into its pose: Add the clips of a layer, EndLayer, and after
// the last layer Apply. A track whose node the model lacks is passed over.
#pragma once

#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/scene/node.h"

namespace Engine {

class Rig {
public:
    // A node's pose when it is first bound is its rest pose.
    void Bind(Node& root, const AnimationClip& clip);

    void Add(const AnimationClip& clip, float phase, float weight);
    // A layer replaces, or adds to, only the channels that its clips animate.
    void EndLayer(float weight, bool additive);
    // Writes every bound channel; those that no layer touched go back to rest.
    void Apply();

private:
    struct Channel {
        Ref<Transform> Target;
        PoseChannel Kind;
        Vector3 RestVector;
        Quaternion RestRotation;
        Vector3 Value;
        Vector3 LayerSum;
        float LayerWeight = 0;
        // The last rotation applied and the angles it came from, since a held pose asks for the same one every step.
        Vector3 TurnDegrees;
        Quaternion Turned;
        bool HasTurned = false;
    };

    int ChannelOf(Transform& target, PoseChannel kind);
    static Quaternion RotationOf(Channel& channel, Vector3 degrees);

    std::vector<Channel> _channels;

    // The bound clips in the order of their addresses, and where their tracks' channels begin in _trackChannels: a
    // step finds each clip that it plays with a few reads of one list. A clip's tracks take one place each, in the
    // order of its tracks, with the channel that the track moves, or -1 where the model lacks its node.
    struct BoundClip {
        uint32_t first;
        uint32_t count;
    };
    BoundClip BoundOf(const AnimationClip& clip) const;

    std::vector<const AnimationClip*> _clips;
    std::vector<BoundClip> _bound;
    std::vector<int32_t> _trackChannels;
    bool _layerAdded = false;  // since the last EndLayer
};

}
