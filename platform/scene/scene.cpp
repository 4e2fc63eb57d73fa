/*
 * Keeps the loaded scenes, the active one and a persistent one held outside that list. Copies of a
 * Scene share one SceneState, so unloading through one copy makes the others invalid too. Adopt
 * links nodes into a scene without a parent, and Unload destroys roots until none are left.
 */
#include "platform/scene/scene.h"

#include "platform/base/errors.h"
#include "platform/base/loop.h"

namespace Engine {
namespace {

std::vector<Scene> loadedScenes;
Scene activeScene;
Scene persistentScene;

void UnloadEverything() {
    while (!loadedScenes.empty() || persistentScene.IsValid()) {
        Scene(loadedScenes.empty() ? persistentScene : loadedScenes.back()).Unload();
    }
}

const ResetHook resetScenes(UnloadEverything, ResetHook::Scene);

}

Scene Scene::Create(std::string name) {
    Scene scene(std::make_shared<SceneState>());
    scene._state->name = std::move(name);
    return loadedScenes.emplace_back(scene);
}

Scene Scene::Active() {
    // An unloaded scene stays in activeScene but is no longer valid, so the next call replaces it
    // here.
    if (!activeScene.IsValid()) activeScene = loadedScenes.empty() ? Create("Untitled") : loadedScenes.front();
    return activeScene;
}

void Scene::SetActive(const Scene& scene) {
    if (!scene.IsValid()) throw ArgumentError("The scene is not loaded.", "scene");
    activeScene = scene;
}

Scene Scene::Persistent() {
    if (persistentScene.IsValid()) return persistentScene;
    persistentScene = Create("Persistent");
    // Create has just appended it to loadedScenes, which must not hold the persistent scene.
    loadedScenes.pop_back();
    return persistentScene;
}

Scene Scene::Of(const Node& node) { return node._scene ? Scene(node._scene->shared_from_this()) : Scene(); }

std::vector<Scene> Scene::Loaded() { return loadedScenes; }

std::vector<Ref<Node>> Scene::RootNodes() const {
    if (!_state) return {};
    return {_state->roots.begin(), _state->roots.end()};
}

void Scene::Adopt(Node& node) const {
    Node* const only = &node;
    Adopt({&only, 1});
}

void Scene::Adopt(std::span<Node* const> nodes) const {
    if (!IsValid()) throw InvalidOperationError("The scene is not loaded.");
    for (Node* node : nodes) node->Link(nullptr, _state.get());
    Node::RefreshActivation(nodes);
}

void Scene::Unload() const {
    if (!IsValid()) return;
    // The handle may itself be the element of loadedScenes that is erased below, so the work goes
    // on with a copy.
    const Scene self = *this;

    // Everything is disabled before anything is destroyed, so that a last hook still finds the other trees.
    for (const Ref<Node>& root : self.RootNodes()) {
        // The hooks of an earlier root may have destroyed this one or moved it elsewhere.
        if (root && Of(*root) == self) root->SetActive(false);
    }
    while (!self._state->roots.empty()) {
        Node* const root = self._state->roots.front();
        DestroyNow(root);
        // Lets the loop advance even if the teardown left the root listed; only its address is
        // compared.
        std::erase(self._state->roots, root);
    }
    self._state->loaded = false;
    std::erase(loadedScenes, self);
    Loop::ReleaseAtFrameEnd(self._state);
}

void KeepAcrossScenes(Node& node) {
    if (node.Parent()) node.SetParent({});
    Scene::Persistent().Adopt(node);
}

std::vector<Ref<Node>> SearchableRoots(Search search) {
    std::vector<Scene> scenes = loadedScenes;
    // Until Persistent is first called this handle is empty and yields no roots.
    scenes.push_back(persistentScene);
    std::vector<Ref<Node>> roots;
    for (const Scene& scene : scenes) {
        for (Ref<Node>& root : scene.RootNodes()) {
            if (!root->Hidden() && (root->ActiveSelf() || search == Search::IncludeInactive))
                roots.push_back(std::move(root));
        }
    }
    return roots;
}

}
