/*
 * Builds and searches the tree of nodes from which routes are made. A node owns its children by
 * key and points back at its parent without owning it. The public CreateRoute passes the node
 * itself as `based`, the node the route will belong to. Keeping that apart from the node that
 * builds the route lets a recursive node borrow its parent's route while staying the route's node.
 */
#include "game/ui/routes/navigation/nodes.h"

#include "game/ui/routes/navigation/presenter_route.h"
#include "game/ui/routes/navigation/scene.h"

namespace GameCore::UserInterfaceFramework::RouteManagement::Scenes::Nodes {

NodeBase::NodeBase(std::string routeKey, ISceneController& scene, NodeBase* parent)
    : _parent(parent), _scene(&scene), _nodeKey(std::move(routeKey)) {}

ISceneController& NodeBase::Scene() const { return *_scene; }

std::shared_ptr<NodeBase> NodeBase::Share() {
    // Children are held by unique_ptr, so shared_from_this would throw on them. The recursion
    // climbs to the root, which must be held by a shared_ptr, and each step down yields a pointer
    // to the child that shares the root's count.
    return _parent ? std::shared_ptr<NodeBase>(_parent->Share(), this) : shared_from_this();
}

bool NodeBase::IsSameNode(const INode& node) const {
    // The type test keeps a stacked node apart from a sub node with the same key and presenter.
    return node.NodeKey() == _nodeKey && typeid(node) == typeid(*this) && node.PresenterId() == PresenterId();
}

INode& NodeBase::GetNode(const std::string& key) const {
    INode* node = nullptr;
    if (!TryGetNode(key, node)) throw Engine::KeyNotFoundError("Key " + key + " not found in node " + _nodeKey);
    return *node;
}

bool NodeBase::TryGetNode(const std::string& key, INode*& node) const {
    const auto found = _innerTransitions->find(key);
    node = found == _innerTransitions->end() ? nullptr : found->second.get();
    return node != nullptr;
}

INode& NodeBase::AddPresenterNode(const std::string& routeKey, Presenter::PresenterType presenter) {
    if (HasChild(routeKey)) {
        throw Exceptions::RouteArgumentException("routeKey", "Already exist route with key " + routeKey);
    }
    return Add(std::make_unique<PresenterNode>(routeKey, *this, std::move(presenter)));
}

INode& NodeBase::AddSubPresenterNode(const std::string& key, Presenter::PresenterType presenter) {
    // The node's own key is kept for the child that MakeRecursive adds.
    if (HasChild(key) || key == _nodeKey) {
        throw Exceptions::RouteArgumentException("key", "This name \"" + key + "\" is already reserved");
    }
    return Add(std::make_unique<SubPresenterNode>(key, *this, std::move(presenter)));
}

INode& NodeBase::MakeRecursive() {
    // A second call adds nothing. The result is this node, not the new child, so chained calls go
    // on adding here.
    if (!HasChild(_nodeKey)) Add(std::make_unique<RecursiveCallNode>(*this));
    return *this;
}

INode& NodeBase::Add(std::unique_ptr<NodeBase> child) {
    auto& place = (*_innerTransitions)[child->_nodeKey];
    place = std::move(child);
    return *place;
}

std::shared_ptr<Routes::RouteBase> RootNode::CreateRoute(NodeBase& based) const {
    return std::make_shared<Routes::RootRoute>(Scene(), based);
}

template <class TKind>
std::shared_ptr<Routes::RouteBase> PresenterNodeOf<TKind>::CreateRoute(NodeBase& based) const {
    return std::make_shared<Routes::PresenterRoute>(this->Scene(), based, _presenter);
}

// The body of CreateRoute is in this file and not in the header, so both kinds are instantiated
// here for the linker.
template class PresenterNodeOf<StackNode>;
template class PresenterNodeOf<SubStackNode>;

RecursiveCallNode::RecursiveCallNode(NodeBase& mirrorNode)
    : SubStackNode(mirrorNode.NodeKey(), mirrorNode.Scene(), &mirrorNode), _mirrorNode(mirrorNode) {
    // Sharing the map gives the copy the same children, including itself and those added later. A
    // node "a" made recursive can therefore be followed as a, a, a to any depth.
    _innerTransitions = mirrorNode._innerTransitions;
}

bool RecursiveCallNode::IsSameNode(const INode& node) const {
    const auto* recursive = dynamic_cast<const RecursiveCallNode*>(&node);
    // Both sides are reduced to the node they mirror, or the type test would tell the copy from
    // its parent.
    return _mirrorNode.IsSameNode(recursive ? recursive->_mirrorNode : node);
}

std::shared_ptr<Routes::RouteBase> RecursiveCallNode::CreateRoute(NodeBase& based) const {
    // The mirrored node chooses the route and presenter, but `based` stays the recursive node,
    // which is not stacked.
    return _mirrorNode.CreateRoute(based);
}

}  // namespace GameCore::UserInterfaceFramework::RouteManagement::Scenes::Nodes
