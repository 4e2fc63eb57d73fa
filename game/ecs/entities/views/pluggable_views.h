// Views are combined at run time by hanging one, the node, in a socket of another: a weapon in a hand, a laser sight at
// a muzzle. Each side brings an offset from its template, so no code ever works out where a grip lies.
#pragma once

#include <functional>
#include <vector>

#include "platform/base/event.h"
#include "platform/base/maths.h"

namespace Engine {
class Transform;
}

namespace GameCore::Entities::Views::PluggableViews {

class IViewNode;

class IPointInfo {
public:
    virtual ~IPointInfo() = default;
    virtual Engine::Vector3 PointOffset() const = 0;
    virtual Engine::Quaternion RotationOffset() const = 0;
};

// A transform with its offsets. It lives no longer than either.
class TransformConnector {
public:
    TransformConnector(Engine::Transform& transform, const IPointInfo& pointInfo)
        : _transform(transform), _pointInfo(pointInfo) {}

    void SetParent(const TransformConnector& connector) const;
    // To the top of the scene, staying where it is.
    void SetFree() const;

private:
    Engine::Transform& _transform;
    const IPointInfo& _pointInfo;
};

class IViewSocket {
public:
    virtual ~IViewSocket() = default;

    // After a node was hung in, and before one is taken out.
    Engine::Event<IViewSocket&, IViewNode&> Attached;
    Engine::Event<IViewSocket&, IViewNode&> Detached;

    virtual Engine::Ref<IViewNode> Node() const = 0;
    virtual bool IsOpen() const = 0;
    virtual Engine::Vector3 PointOffset() const = 0;
    virtual Engine::Quaternion PointRotation() const = 0;
    // Whatever hangs here is taken out first.
    virtual void Attach(const Engine::Ref<IViewNode>& node) = 0;
    virtual void Detach() = 0;
    virtual void GetTransform(Engine::Vector3& worldPoint, Engine::Quaternion& worldRotation) const = 0;
};

class IViewNode {
public:
    using SocketPredicate = std::function<bool(IViewSocket&)>;

    virtual ~IViewNode() = default;

    // The socket that it hangs in, if any.
    virtual Engine::Ref<IViewSocket> Parent() const = 0;
    virtual Engine::Vector3 NodeOffset() const = 0;

    // Depth first through its own sockets and those of what hangs in them; the answer may be occupied.
    virtual Engine::Ref<IViewSocket> FindSocket(const SocketPredicate& predicate) const = 0;

    template <class T, class Predicate>
    bool TryGetSocket(Predicate predicate, Engine::Ref<T>& socket) const {
        const auto fits = [&](IViewSocket& candidate) {
            T* typed = dynamic_cast<T*>(&candidate);
            return typed && predicate(*typed);
        };
        socket = FindSocket(fits).template As<T>();
        return static_cast<bool>(socket);
    }

    template <class T>
    bool TryGetSocket(Engine::Ref<T>& socket) const {
        return TryGetSocket([](T&) { return true; }, socket);
    }

    // Adds the free ones, and answers how many.
    virtual int GetSockets(const SocketPredicate& predicate, std::vector<Engine::Ref<IViewSocket>>& buffer) const = 0;

    // For sockets.
    virtual void Connect(IViewSocket& socket, const TransformConnector& connector) = 0;
    virtual void MakeFree() = 0;
};

}
