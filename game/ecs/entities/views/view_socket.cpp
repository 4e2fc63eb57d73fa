/*
 * Hangs nodes on sockets and places them by the offsets of both sides. Attach first empties the
 * socket, then records the node, connects it and announces it; Detach announces first and frees
 * the node afterwards. Both sides hold a reference to the other, so each step has to leave the two
 * in agreement.
 */
#include "game/ecs/entities/views/view_socket.h"

#include "platform/assets/registry.h"

namespace GameCore::Entities::Views::PluggableViews {

void TransformConnector::SetParent(const TransformConnector& connector) const {
    _transform.SetParent(connector._transform);
    // Dividing by the parent's scale keeps the offset in world units: a summed offset of 1 under a
    // scale of 2 becomes 0.5 locally, which the parent scales back to 1.
    _transform.SetLocalPosition((_pointInfo.PointOffset() + connector._pointInfo.PointOffset()) /
                                connector._transform.LossyScale());
    _transform.SetLocalRotation(_pointInfo.RotationOffset() * connector._pointInfo.RotationOffset());
}

void TransformConnector::SetFree() const { _transform.SetParent({}); }

void ViewSocketBase::Attach(const Engine::Ref<IViewNode>& node) {
    // Runs before the null check, so a null node still empties the socket before the throw.
    Detach();
    if (!node) throw Engine::ArgumentNullError("A socket needs a node to hold", "node");
    _hanging = node;
    node->Connect(*this, {GetTransform(), *this});
    Attached(*this, *node);
}

void ViewSocketBase::Detach() {
    const Engine::Ref<IViewNode> node = _hanging;
    if (!node) return;
    Detached(*this, *node);
    // Detached may have destroyed the node or moved it elsewhere; a node that now has another
    // parent must not be freed from it.
    if (node && node->Parent().Get() == this) node->MakeFree();
    _hanging = {};
}

void ViewSocketBase::GetTransform(Engine::Vector3& worldPoint, Engine::Quaternion& worldRotation) const {
    worldRotation = GetTransform().Rotation() * _rotationOffset;
    // The point offset is turned by the socket's own rotation offset too, not only by the
    // transform, and the transform's scale does not affect it.
    worldPoint = GetTransform().Position() + worldRotation * _pointOffset;
}

}

namespace GameLayer::GameEntities::Views::Sockets {

REGISTER_TYPE(ViewSocket)
REGISTER_TYPE(RootViewSocket)
REGISTER_TYPE(EquippedItemSocket)
REGISTER_TYPE(ItemViewSocket)
REGISTER_TYPE(MuzzleSocket)

}
