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
        Compose::WriteLocalMatrix(joint->LocalPosition(), joint->_localRotation, joint->_localScale, link.local);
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

// As Transform::UpdateWorldPose composes, link by link from the top. The pose above a link is carried to it in
// registers, so that each product waits only on the arithmetic of the one before and not on reading back its stores.
void PoseChain::ComposeTo(size_t index) {
    Compose::Columns world;
    const Quaternion* above;
    if (_composed > 0) {
        world = Compose::Columns::Of(_links[_composed - 1].world);
        above = &_links[_composed - 1].rotation;
    } else if (_hasAbove) {
        world = Compose::Columns::Of(_aboveWorld);
        above = &_aboveRotation;
    } else {
        Link& link = _links[0];
        link.world = link.local;
        link.rotation = link.joint->_localRotation;
        world = Compose::Columns::Of(link.world);
        above = &link.rotation;
        ++_composed;
    }
    for (; _composed <= index; ++_composed) {
        Link& link = _links[_composed];
        world = world.Times(link.local);
        world.WriteTo(link.world);
        link.rotation = Compose::Turned(*above, link.joint->_localRotation);
        above = &link.rotation;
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
    Compose::WriteLocalMatrix(joint.LocalPosition(), joint._localRotation, joint._localScale, link.local);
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
