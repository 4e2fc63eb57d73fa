#include "platform/scene/pose_chain.h"

#include <algorithm>

#include "platform/scene/compose.h"

namespace Engine {

bool PoseChain::Reset(Transform& top, Transform& end) {
    size_t length = 1;
    for (const Transform* joint = &end; joint != &top; ++length) {
        if (!(joint = joint->_parentTransform)) return false;
    }
    if (_links.size() < length) _links.resize(length);
    _length = length;
    _composed = 0;
    Transform* joint = &end;
    for (size_t i = length; i-- > 0; joint = joint->_parentTransform) {
        Link& link = _links[i];
        link.joint = joint;
        link.local = Compose::LocalMatrix(joint->LocalPosition(), joint->_localRotation, joint->_localScale);
    }
    const Transform* const above = top._parentTransform;
    _hasAbove = above != nullptr;
    if (above) {
        _aboveWorld = above->LocalToWorld();
        _aboveRotation = above->_rotation;
    }
    return true;
}

int PoseChain::IndexOf(const Transform& joint) const {
    for (size_t i = 0; i < _length; ++i) {
        if (_links[i].joint == &joint) return static_cast<int>(i);
    }
    return -1;
}

// As Transform::UpdateWorldPose composes, link by link from the top.
void PoseChain::ComposeTo(size_t index) {
    for (; _composed <= index; ++_composed) {
        Link& link = _links[_composed];
        const Quaternion local = link.joint->_localRotation;
        if (_composed > 0) {
            const Link& above = _links[_composed - 1];
            Compose::Product(above.world, link.local, link.world);
            link.rotation = above.rotation * local;
        } else if (_hasAbove) {
            Compose::Product(_aboveWorld, link.local, link.world);
            link.rotation = _aboveRotation * local;
        } else {
            link.world = link.local;
            link.rotation = local;
        }
    }
}

void PoseChain::SetRotation(size_t index, Quaternion rotation) {
    Link& link = _links[index];
    Transform& joint = *link.joint;
    if (index > 0) {
        joint.SetLocalRotation(Normalized(Inverse(Rotation(index - 1)) * rotation));
    } else if (_hasAbove) {
        joint.SetLocalRotation(Normalized(Inverse(_aboveRotation) * rotation));
    } else {
        joint.SetLocalRotation(rotation);
    }
    link.local = Compose::LocalMatrix(joint.LocalPosition(), joint._localRotation, joint._localScale);
    _composed = std::min(_composed, index);
}

// A transform that is still fresh has these very bits already. A fresh transform must have a fresh parent, and with the
// pose above the top gone stale these ones would be out of date: then the transforms compose their own.
void PoseChain::Commit() {
    if (Empty() || (_hasAbove && _links[0].joint->_parentTransform->_stale)) return;
    ComposeTo(EndIndex());
    for (size_t i = 0; i < _length; ++i) {
        const Link& link = _links[i];
        const Transform& joint = *link.joint;
        if (!joint._stale) continue;
        joint._localToWorld = link.world;
        joint._rotation = link.rotation;
        joint.BecomeFresh();
    }
}

}
