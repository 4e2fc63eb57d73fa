// The sockets of views. They differ only by type, which is what a view finds them by.
#pragma once

#include "game/ecs/entities/views/pluggable_views.h"
#include "platform/scene/node.h"

namespace GameCore::Entities::Views::PluggableViews {

// Holds at most one node. The base does all the work, so a new kind of socket needs only an empty
// class and its registration.
class ViewSocketBase : public Engine::Component, public IViewSocket, public IPointInfo {
public:
    using Component::GetTransform;

    Engine::Ref<IViewNode> Node() const final { return _hanging; }
    // Derived from the reference, so it cannot disagree with Node().
    bool IsOpen() const final { return !_hanging; }
    Engine::Vector3 PointOffset() const final { return _pointOffset; }
    Engine::Quaternion PointRotation() const final { return _rotationOffset; }
    Engine::Quaternion RotationOffset() const final { return _rotationOffset; }
    void Attach(const Engine::Ref<IViewNode>& node) final;
    void Detach() final;
    // This overload would hide Component's GetTransform() without the using declaration above.
    void GetTransform(Engine::Vector3& worldPoint, Engine::Quaternion& worldRotation) const final;

    // The held node is left out: it is run-time state that Attach sets.
    STORED_FIELDS(_pointOffset, _rotationOffset)

protected:
    ViewSocketBase() = default;

private:
    Engine::Vector3 _pointOffset;
    Engine::Quaternion _rotationOffset;
    Engine::Ref<IViewNode> _hanging;
};

}

namespace GameLayer::GameEntities::Views::Sockets {

class ViewSocket : public GameCore::Entities::Views::PluggableViews::ViewSocketBase {};
// Derives from the base directly, so it is not a ViewSocket, and a cast to that type fails on it.
class RootViewSocket : public GameCore::Entities::Views::PluggableViews::ViewSocketBase {};
// Still a ViewSocket, so code that accepts that type accepts this one too.
class EquippedItemSocket : public ViewSocket {};
// A character's hands.
class ItemViewSocket : public ViewSocket {};
// Where a weapon's laser sight goes.
class MuzzleSocket final : public ViewSocket {};

}
