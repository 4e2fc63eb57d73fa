// Arranges values into layers by the depth of their dependencies: a value lies one layer past the deepest it needs.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/base/errors.h"

namespace Utility::TopologicalTree {

// Read-only view of a node. The pointers it gives out are owned by the tree and valid only as long
// as the tree is.
template <class T>
class ITopologicalNode {
public:
    using Nodes = std::vector<const ITopologicalNode*>;

    virtual ~ITopologicalNode() = default;

    virtual const T& Value() const = 0;
    // 0 for a value without dependencies, otherwise one more than the greatest depth among them.
    virtual int Depth() const = 0;
    // The nodes that depend on this one.
    virtual const Nodes& Dependence() const = 0;
    // The nodes that this one depends on.
    virtual const Nodes& Relative() const = 0;
};

// Add visits dependencies depth first, so a node is registered only once everything it needs is in
// place. Its depth is therefore final at registration, and later additions can only give it new
// dependents.
template <class T>
class TopologicalTree {
public:
    using Nodes = typename ITopologicalNode<T>::Nodes;

    explicit TopologicalTree(std::function<std::vector<T>(const T&)> getDependencies)
        : _getDependencies(std::move(getDependencies)) {}

    // An empty tree and a tree with a single layer both give 0.
    int MaxDepth() const { return std::max(static_cast<int>(_depthToNodes.size()) - 1, 0); }

    // Adds everything that the value depends on, too. A cycle is an error.
    const ITopologicalNode<T>& Add(const T& value) {
        // The chain of values being visited, from the added one down to the current one; it serves
        // only to detect cycles.
        std::vector<T> path;
        return Visit(value, path);
    }

    bool TryGetNode(const T& value, const ITopologicalNode<T>*& node) const {
        const auto found = _nodes.find(value);
        node = found == _nodes.end() ? nullptr : found->second.get();
        return node != nullptr;
    }

    bool TryGetDepthLayer(int depth, Nodes& list) const {
        // A negative depth turns into a huge index here and so fails the bounds test like any
        // layer that does not exist.
        const auto layer = static_cast<size_t>(depth);
        list = layer < _depthToNodes.size() ? _depthToNodes[layer] : Nodes{};
        return !list.empty();
    }

private:
    // The field names run across the interface: RelativeNodes holds the dependents and
    // DependencyNodes the nodes this one needs.
    struct TopologicalNode final : ITopologicalNode<T> {
        explicit TopologicalNode(T value) : StoredValue(std::move(value)) {}

        const T& Value() const override { return StoredValue; }
        int Depth() const override { return StoredDepth; }
        const Nodes& Dependence() const override { return RelativeNodes; }
        const Nodes& Relative() const override { return DependencyNodes; }

        Nodes RelativeNodes;
        Nodes DependencyNodes;
        T StoredValue;
        int StoredDepth = 0;
    };

    TopologicalNode& Visit(const T& value, std::vector<T>& path) {
        // A value that is already registered ends the descent, so a dependency shared by several
        // values is expanded once.
        if (const auto known = _nodes.find(value); known != _nodes.end()) return *known->second;
        // Values on the path are not registered yet, so the lookup above misses them. If A needs B
        // and B needs A, the path is A, B when A comes up again, and this throws. Dependencies
        // completed before that stay in the tree.
        if (std::find(path.begin(), path.end(), value) != path.end()) {
            throw Engine::InvalidOperationError("The dependencies form a cycle.");
        }
        path.push_back(value);
        // Plain pointers are enough: each node has its own allocation, so it stays put when the
        // recursion makes the map rehash.
        std::vector<TopologicalNode*> dependencies;
        for (const T& dependency : _getDependencies(value)) dependencies.push_back(&Visit(dependency, path));
        path.pop_back();
        return Register(value, dependencies);
    }

    TopologicalNode& Register(const T& value, const std::vector<TopologicalNode*>& dependencies) {
        TopologicalNode& node = *(_nodes[value] = std::make_unique<TopologicalNode>(value));
        for (TopologicalNode* dependency : dependencies) {
            // If C needs nothing, B needs C, and A needs both, then C gets 0, B gets 1 and A gets
            // 2, the larger of 1 + 1 and 0 + 1.
            node.StoredDepth = std::max(node.StoredDepth, dependency->StoredDepth + 1);
            node.DependencyNodes.push_back(dependency);
            dependency->RelativeNodes.push_back(&node);
        }
        const auto layer = static_cast<size_t>(node.StoredDepth);
        // One new layer always suffices: a node at depth 3 has a dependency at depth 2, so that
        // layer already exists.
        if (layer == _depthToNodes.size()) _depthToNodes.emplace_back();
        _depthToNodes[layer].push_back(&node);
        return node;
    }

    std::function<std::vector<T>(const T&)> _getDependencies;
    // Sole owner of the nodes; T needs a std::hash and an equality operator to serve as the key.
    std::unordered_map<T, std::unique_ptr<TopologicalNode>> _nodes;
    std::vector<Nodes> _depthToNodes;
};

}
