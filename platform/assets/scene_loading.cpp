/*
 * Loads scenes by cloning a template outside any scene and then moving the clone's children into a
 * new scene. The asynchronous forms post the same work to the loop and return a pending operation
 * at once.
 */
#include "platform/assets/scene_loading.h"

#include "platform/assets/content.h"
#include "platform/assets/instantiate.h"
#include "platform/base/loop.h"

namespace Engine {
namespace {

const Tracked sceneLoads;

}

Scene LoadScene(const std::string& name, LoadSceneMode mode) {
    const Ref<Node> description = Content::Load<Node>("scenes/" + name);
    if (!description) throw ContentError("There is no scene '" + name + "'.");
    const Ref<Node> tree = CloneDetached(*description);

    // Loading and cloning come first, so if either throws, no scene has been unloaded yet.
    const std::vector<Scene> previous = Scene::Loaded();
    if (mode == LoadSceneMode::Single) {
        for (const Scene& scene : previous) scene.Unload();
    }
    const Scene scene = Scene::Create(name);
    if (mode == LoadSceneMode::Single) Scene::SetActive(scene);
    // Adopt gets a copy of the list, so children leaving the tree cannot disturb it.
    scene.Adopt(std::vector(tree->Children()));
    DestroyNow(tree);
    return scene;
}

Operation<Scene> LoadSceneAsync(std::string name, LoadSceneMode mode) {
    const auto operation = Operation<Scene>::Pending();
    Loop::Post(sceneLoads, [=] { operation.CompleteWith([&] { return LoadScene(name, mode); }); });
    return operation;
}

Operation<Scene> UnloadSceneAsync(Scene scene) {
    const auto operation = Operation<Scene>::Pending();
    Loop::Post(sceneLoads, [=] {
        scene.Unload();
        operation.Succeed(scene);
    });
    return operation;
}

}
