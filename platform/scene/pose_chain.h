// The world poses along one branch of the tree, from a joint down to a transform that hangs from it, worked out apart
// from the transforms while joints on the branch turn. A solver that turns a joint and then reads the end again, over
// and over, so composes only the branch, in one small block, and marks each subtree stale only once; at the end the
// transforms take the poses over. Every pose has the bits that the transform's own would have, and every turn is
// given to the transform at once.
#pragma once

#include <vector>

#include "platform/scene/node.h"

namespace Engine {

class PoseChain {
public:
    // The branch from `top` down to `end`; false, with the chain as it was, unless `end` is `top` or lies below it. The
    // local poses on the branch and the world pose above it are read now, so anything but SetRotation below that
    // changes one of them wants a new Reset.
    bool Reset(Transform& top, Transform& end);
    void Clear() { _length = 0; }
    bool Empty() const { return _length == 0; }
    // The place of a transform on the branch, from the top, or -1.
    int IndexOf(const Transform& joint) const;
    size_t EndIndex() const { return _length - 1; }
    const Transform& Joint(size_t index) const { return *_links[index].joint; }

    Vector3 Position(size_t index) { return Vector3(World(index)[3]); }
    Quaternion Rotation(size_t index) {
        World(index);
        return _links[index].rotation;
    }
    // As Transform::SetRotation of the joint at that place.
    void SetRotation(size_t index, Quaternion rotation);
    // The transforms on the branch take over the world poses worked out for them, as composing them would give, so
    // that reading them composes nothing again.
    void Commit();

private:
    struct Link {
        Transform* joint;
        Matrix4 local;
        Matrix4 world;
        Quaternion rotation;
    };

    const Matrix4& World(size_t index) {
        if (index >= _composed) ComposeTo(index);
        return _links[index].world;
    }
    void ComposeTo(size_t index);

    // The first `_length` are the branch, from the top; the rest are kept for the next.
    std::vector<Link> _links;
    size_t _length = 0;
    // The pose of the top's parent, which nothing on the branch changes.
    Matrix4 _aboveWorld;
    Quaternion _aboveRotation;
    bool _hasAbove = false;
    // The links before this one have their world poses.
    size_t _composed = 0;
};

}
