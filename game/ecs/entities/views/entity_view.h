// The root component of every view template. The view factory clones and pools it.
#pragma once

#include "game/ecs/entities/views/i_view.h"
#include "platform/ecs/handle.h"

namespace Engine {
class Renderer;
}

namespace GameCore::Entities::Views {

// Holds two ties that change independently: the entity, through Attach and Detach, and the parent
// socket, through Connect and MakeFree. Detaching the entity does not take the view out of its
// socket, and freeing the view does not detach its entity. Positions and rotations are not stored
// here but read from and written to the node's transform.
class EntityView final : public Engine::Component, public IView, public PluggableViews::IPointInfo {
public:
    using IViewSocket = PluggableViews::IViewSocket;
    using Component::GetTransform;
    using IView::GetComponents;

    // Tells of the entity only; a view plugged into a socket may still be unattached.
    bool IsAttached() const override { return static_cast<bool>(_entity); }

    Engine::Vector3 Position() const override { return GetTransform().Position(); }
    void SetPosition(Engine::Vector3 position) override { GetTransform().SetPosition(position); }
    Engine::Vector3 LocalPosition() const override { return GetTransform().LocalPosition(); }
    void SetLocalPosition(Engine::Vector3 position) override { GetTransform().SetLocalPosition(position); }
    Engine::Quaternion Rotation() const override { return GetTransform().Rotation(); }
    void SetRotation(Engine::Quaternion rotation) override { GetTransform().SetRotation(rotation); }
    Engine::Quaternion LocalRotation() const override { return GetTransform().LocalRotation(); }
    void SetLocalRotation(Engine::Quaternion rotation) override { GetTransform().SetLocalRotation(rotation); }
    Engine::Transform& ViewTransform() const override { return GetTransform(); }
    Engine::Bounds Bounds() const override;
    Engine::Vector3 Up() const override { return GetTransform().Up(); }
    Engine::Vector3 Forward() const override { return GetTransform().Forward(); }
    Engine::Vector3 Right() const override { return GetTransform().Right(); }
    bool GetTransform(Engine::Vector3& position, Engine::Quaternion& rotation) const override;

    void Attach(Ecs::Entity& entity) override;
    void Detach() override;
    void SetName(std::string newName) override { GetNode().SetName(std::move(newName)); }
    // The span looks into the list that OnAwake fills, so it is empty before that and must not be
    // kept longer than the view.
    std::span<const Engine::Ref<IEntityViewComponent>> ViewComponents() const override { return _entityViewComponents; }

    Engine::Ref<IViewSocket> Parent() const override { return _parent; }
    Engine::Vector3 NodeOffset() const override { return _nodeOffset; }
    Engine::Ref<IViewSocket> FindSocket(const SocketPredicate& predicate) const override;
    // Appends to the buffer without clearing it, and returns only the number added.
    int GetSockets(const SocketPredicate& predicate, std::vector<Engine::Ref<IViewSocket>>& buffer) const override;
    void Connect(IViewSocket& socket, const PluggableViews::TransformConnector& connector) override;
    void MakeFree() override;

    // The same stored value as NodeOffset, under the name that point users ask for.
    Engine::Vector3 PointOffset() const override { return _nodeOffset; }
    // Stored as Euler angles and turned into a quaternion on each call.
    Engine::Quaternion RotationOffset() const override { return Engine::Euler(_rotationOffset); }

    STORED_FIELDS(_viewRenderer, _rotationOffset, _nodeOffset)

private:
    void OnAwake() override;
    // Takes the event as a member pointer, so that attaching and detaching share one loop.
    // Components that do not listen are passed over.
    void Announce(void (Events::IViewAttachEvent::*event)()) const;
    // Made anew for each use, from the view's transform and the view itself as the source of its
    // offsets.
    PluggableViews::TransformConnector Connector() const { return {GetTransform(), *this}; }

    // Optional; only Bounds reads it.
    Engine::Ref<Engine::Renderer> _viewRenderer;
    Engine::Vector3 _rotationOffset;
    Engine::Vector3 _nodeOffset;

    // Empty while the view is free to be attached.
    Ecs::Handle<Ecs::Entity> _entity;
    std::vector<Engine::Ref<IEntityViewComponent>> _entityViewComponents;
    // The order here is the order in which the searches visit the sockets.
    std::vector<Engine::Ref<IViewSocket>> _sockets;
    // Set by Connect and emptied by MakeFree; empty when the view is plugged into nothing.
    Engine::Ref<IViewSocket> _parent;
};

}
