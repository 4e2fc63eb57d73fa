#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/node.h"

namespace Engine {

struct SceneState : std::enable_shared_from_this<SceneState> {
    std::string name;
    std::vector<Node*> roots;
    bool loaded = true;
};

// The handle of a set of node trees that come and go together. It stays safe to ask after the scene has gone.
// Scenes are loaded from content by platform/assets/scene_loading.h.
class Scene {
public:
    Scene() = default;

    // A new, empty scene.
    static Scene Create(std::string name);
    // Where new nodes go. There always is one.
    static Scene Active();
    static void SetActive(const Scene& scene);
    // The scene that no load destroys.
    static Scene Persistent();
    // Not valid when none of that name is loaded.
    static Scene Of(const Node& node);
    // In the order of loading, without the persistent one.
    static std::vector<Scene> Loaded();

    bool IsValid() const { return _state && _state->loaded; }
    std::string Name() const { return _state ? _state->name : ""; }
    std::vector<Ref<Node>> RootNodes() const;
    bool operator==(const Scene&) const = default;

    // Moves the node to the top of this scene, keeping its local pose.
    void Adopt(Node& node) const;
    // The same for many; all are in place before the first one wakes.
    void Adopt(std::span<Node* const> nodes) const;
    // Destroys its nodes at once.
    void Unload() const;

private:
    explicit Scene(std::shared_ptr<SceneState> state) : _state(std::move(state)) {}

    std::shared_ptr<SceneState> _state;
};

// Lets the node and its children survive scene loads. It leaves its parent, if it has one.
void KeepAcrossScenes(Node& node);

// The top nodes of the loaded scenes and then of the persistent one, without the hidden ones.
std::vector<Ref<Node>> SearchableRoots(Search search);

// Every T of those trees, in their order.
template <class T>
std::vector<Ref<T>> FindComponents(Search search = Search::ActiveOnly) {
    std::vector<Ref<T>> found;
    for (const Ref<Node>& root : SearchableRoots(search)) {
        for (Ref<T>& component : root->GetComponentsInChildren<T>(search)) found.push_back(std::move(component));
    }
    return found;
}

template <class T>
Ref<T> FindComponent(Search search = Search::ActiveOnly) {
    for (const Ref<Node>& root : SearchableRoots(search)) {
        if (Ref<T> component = root->GetComponentInChildren<T>(search)) return component;
    }
    return {};
}

}
