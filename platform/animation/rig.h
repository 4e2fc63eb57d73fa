// Binds clips to the nodes of one model, and mixes them into its pose: Add the clips of a layer, EndLayer, and after
// the last layer Apply. A track whose node the model lacks is passed over.
#pragma once

#include <functional>
#include <memory>
#include <span>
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
    // The bound nodes that hang from no other bound node, from which every posed node hangs, in the order bound.
    std::vector<Ref<Transform>> Tops() const;
    // Asks for the memory that a step reads, the bound transforms' above all, so that its reads overlap one another
    // and the sampling before Apply. It lies three levels deep: the channels (0), whether their targets live (1), and
    // the targets (2); a level reads what the one before asked for, so a step asks for each in turn, with other work
    // between.
    void Prefetch(int level) const;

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
        // The target is of the class Transform itself, whose setter of the position needs no look at its class.
        bool Plain = false;
    };

    int ChannelOf(Transform& target, PoseChannel kind);
    static Quaternion RotationOf(Channel& channel, Vector3 degrees);
    static void Write(Channel& channel);

    std::vector<Channel> _channels;

    // The bound clips in the order of their addresses, and for each the channels that its tracks move, one for each
    // track in the order of its tracks, or -1 where the model lacks the track's node: a step finds each clip that it
    // plays with a few reads of one list. Rigs of one model bind their clips alike, so they share one table, which
    // a binding replaces and never changes.
    struct Bindings {
        std::vector<const AnimationClip*> clips;
        std::vector<uint32_t> firsts;  // where each clip's channels begin, and after the last, where they end
        std::vector<int32_t> channels;
    };
    static std::shared_ptr<const Bindings> Shared(Bindings&& bindings);
    void Share();

    std::shared_ptr<const Bindings> _bindings;
    std::unique_ptr<Bindings> _binding;  // this rig's own table, while its clips are being bound
    bool _layerAdded = false;            // since the last EndLayer
};

}
