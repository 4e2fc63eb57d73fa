// The tree that declares a UI scene's screens. Nodes are added once and live as long as their root.
#pragma once

#include <map>

#include "game/ui/routes/navigation/route.h"

namespace GameCore::UserInterfaceFramework::RouteManagement::Scenes {

class ISceneController;

namespace Nodes {

class NodeBase : public INode, public std::enable_shared_from_this<NodeBase> {
public:
    const std::string& NodeKey() const final { return _nodeKey; }
    INode* Parent() const final { return _parent; }
    bool HasParent() const { return _parent != nullptr; }
    ISceneController& Scene() const;

    // Whether its routes go on the scene's stack, as opposed to following the route that opened them.
    virtual bool IsStacked() const = 0;
    // A reference that keeps the whole tree alive.
    std::shared_ptr<NodeBase> Share();

    bool IsSameNode(const INode& node) const override;
    INode& GetNode(const std::string& key) const final;
    bool TryGetNode(const std::string& key, INode*& node) const final;
    std::shared_ptr<Routes::RouteBase> CreateRoute() final { return CreateRoute(*this); }
    std::string ToString() const override { return _nodeKey; }

    INode& AddPresenterNode(const std::string& routeKey, Presenter::PresenterType presenter) final;
    INode& AddSubPresenterNode(const std::string& key, Presenter::PresenterType presenter) final;
    INode& MakeRecursive() final;

protected:
    NodeBase(std::string routeKey, ISceneController& scene, NodeBase* parent);

    // `based` becomes the route's node.
    virtual std::shared_ptr<Routes::RouteBase> CreateRoute(NodeBase& based) const = 0;

private:
    friend class RecursiveCallNode;

    using Transitions = std::map<std::string, std::unique_ptr<NodeBase>>;

    INode& Add(std::unique_ptr<NodeBase> child);

    NodeBase* _parent;
    Engine::Ref<ISceneController> _scene;
    std::string _nodeKey;
    Transitions _ownTransitions;
    Transitions* _innerTransitions = &_ownTransitions;
};

class StackNode : public NodeBase {
public:
    bool IsStacked() const final { return true; }

protected:
    using NodeBase::NodeBase;
};

class SubStackNode : public NodeBase {
public:
    bool IsStacked() const final { return false; }

protected:
    using NodeBase::NodeBase;
};

class RootNode final : public StackNode {
public:
    RootNode(std::string routeKey, ISceneController& scene) : StackNode(std::move(routeKey), scene, nullptr) {}

    Di::TypeId PresenterId() const override { return nullptr; }

private:
    std::shared_ptr<Routes::RouteBase> CreateRoute(NodeBase& based) const override;
};

// A node whose routes drive a presenter.
template <class TKind>
class PresenterNodeOf final : public TKind {
public:
    PresenterNodeOf(std::string routeKey, NodeBase& parent, Presenter::PresenterType presenter)
        : TKind(std::move(routeKey), parent.Scene(), &parent), _presenter(std::move(presenter)) {}

    Di::TypeId PresenterId() const override { return _presenter.Id; }
    std::string ToString() const override { return this->NodeKey() + ":" + _presenter.Name(); }

private:
    std::shared_ptr<Routes::RouteBase> CreateRoute(NodeBase& based) const override;

    Presenter::PresenterType _presenter;
};

using PresenterNode = PresenterNodeOf<StackNode>;
using SubPresenterNode = PresenterNodeOf<SubStackNode>;

// Stands for its parent once more, with the same key, presenter and children.
class RecursiveCallNode final : public SubStackNode {
public:
    explicit RecursiveCallNode(NodeBase& mirrorNode);

    Di::TypeId PresenterId() const override { return _mirrorNode.PresenterId(); }
    bool IsSameNode(const INode& node) const override;

private:
    std::shared_ptr<Routes::RouteBase> CreateRoute(NodeBase& based) const override;

    NodeBase& _mirrorNode;
};

}  // namespace Nodes
}  // namespace GameCore::UserInterfaceFramework::RouteManagement::Scenes
