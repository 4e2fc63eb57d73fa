/*
 * Ties a view's node to an entity and to the socket of another view. Awakening collects the parts
 * and sockets below the node; Attach and Detach then tell the parts that listen, and the socket
 * searches walk from view to view through sockets that are not open. Parts or sockets added after
 * awakening take no part in this.
 */
#include "game/ecs/entities/views/entity_view.h"

#include "platform/assets/registry.h"
#include "platform/ecs/entity_link.h"
#include "platform/render/renderer.h"

namespace GameCore::Entities::Views {

REGISTER_TYPE(EntityView)

void EntityView::OnAwake() {
    // Inactive parts are included, so they hear of attaching and detaching too.
    _entityViewComponents = GetComponentsInChildren<IEntityViewComponent>(Engine::Search::IncludeInactive);
    _sockets = GetComponentsInChildren<IViewSocket>();
}

Engine::Bounds EntityView::Bounds() const {
    // Without a renderer the box has no size and lies at the view's position.
    return _viewRenderer ? _viewRenderer->WorldBounds() : Engine::Bounds{Position(), {}};
}

bool EntityView::GetTransform(Engine::Vector3& position, Engine::Quaternion& rotation) const {
    position = Position();
    rotation = Rotation();
    return true;
}

void EntityView::Attach(Ecs::Entity& entity) {
    // A view has to be detached before it can take another entity, or even the same one again.
    if (_entity) throw Engine::InvalidOperationError("Entity is already attached");
    _entity = entity;
    Ecs::EntityLink::Link(GetNode(), entity);
    // Comes last, so that listeners already find the view attached and its node linked.
    Announce(&Events::IViewAttachEvent::OnAttach);
}

void EntityView::Detach() {
    Ecs::EntityLink::Unlink(GetNode());
    Announce(&Events::IViewAttachEvent::OnDetach);
    // Cleared only after the listeners have run: during OnDetach the view still counts as
    // attached, though its node is already unlinked, and an Attach from there would throw.
    _entity = {};
}

void EntityView::Announce(void (Events::IViewAttachEvent::*event)()) const {
    for (const auto& component : _entityViewComponents) {
        if (auto* listener = Engine::As<Events::IViewAttachEvent>(component.Get())) (listener->*event)();
    }
}

Engine::Ref<PluggableViews::IViewSocket> EntityView::FindSocket(const SocketPredicate& predicate) const {
    for (const auto& socket : _sockets) {
        // The socket itself is tested first, open or not, and then what is plugged into it. With a
        // closed A that holds a view with A1, followed by B, the order is A, A1, B.
        if (predicate(*socket)) return socket;
        if (socket->IsOpen()) continue;
        if (auto inner = socket->Node()->FindSocket(predicate)) return inner;
    }
    return {};
}

int EntityView::GetSockets(const SocketPredicate& predicate, std::vector<Engine::Ref<IViewSocket>>& buffer) const {
    const size_t before = buffer.size();
    for (const auto& socket : _sockets) {
        if (!socket->IsOpen()) {
            // A closed socket is not offered to the predicate, unlike in FindSocket; only the view
            // in it is searched.
            socket->Node()->GetSockets(predicate, buffer);
        } else if (predicate(*socket)) {
            buffer.push_back(socket);
        }
    }
    // Counts what this call added, nested views included: a buffer that grows from 2 to 5 gives 3.
    return static_cast<int>(buffer.size() - before);
}

void EntityView::Connect(IViewSocket& socket, const PluggableViews::TransformConnector& connector) {
    _parent = socket;
    Connector().SetParent(connector);
}

void EntityView::MakeFree() {
    // Without a parent the transform is left alone, so a second call does nothing.
    if (!_parent) return;
    _parent = {};
    Connector().SetFree();
}

}
