#pragma once

#include "platform/scene/node.h"

// Cloning copies a tree with the stored fields of its components; references into the tree then point into the copy.
// The original is a template or a node of a scene. An active copy has woken by the time the call returns.
namespace Engine {

// The copy keeps its local pose, under the parent or at the top of the active scene.
Ref<Node> Instantiate(const Node& original, const Ref<Node>& parent = {});
// The pose is in world space.
Ref<Node> Instantiate(const Node& original, Vector3 position, Quaternion rotation, const Ref<Node>& parent = {});

// A copy outside any scene, to be prepared before it wakes: SetParent or Scene::Adopt then brings it in.
Ref<Node> CloneDetached(const Node& original);

// The component of the copy that stands where `original` stands on its own node.
Ref<Component> CounterpartIn(const Ref<Node>& copy, const Component& original);

// Clones the component's node, and gives the same component of the copy.
template <std::derived_from<Component> T>
Ref<T> Instantiate(const T& original, const Ref<Node>& parent = {}) {
    return CounterpartIn(Instantiate(original.GetNode(), parent), original).template As<T>();
}

template <std::derived_from<Component> T>
Ref<T> Instantiate(const T& original, Vector3 position, Quaternion rotation, const Ref<Node>& parent = {}) {
    return CounterpartIn(Instantiate(original.GetNode(), position, rotation, parent), original).template As<T>();
}

// Loads the template at a content path and clones it; throws ContentError when there is none.
Ref<Node> InstantiateContent(std::string_view path, const Ref<Node>& parent = {});

}
