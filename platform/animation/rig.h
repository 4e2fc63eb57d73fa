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
    // A track of a bound clip and the channel that it moves. Tracks without a node are left out.
    struct Binding {
        const AnimationTrack* Track;
        int Channel;
    };

    const std::vector<Binding>& BindingsOf(const AnimationClip& clip) const;

    // The bound clips in the order of their addresses, and their bindings: a step finds each clip that it plays with a
    // few reads of one list.
    std::vector<const AnimationClip*> _clips;
    std::vector<std::vector<Binding>> _clipBindings;
    bool _layerAdded = false;  // since the last EndLayer
};

}
