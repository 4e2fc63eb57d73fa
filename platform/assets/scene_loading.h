#pragma once

#include <string>

#include "platform/assets/operation.h"
#include "platform/scene/scene.h"

// A scene is the file content/scenes/<name>.yaml: a template whose children become the scene's top nodes.
namespace Engine {

enum class LoadSceneMode {
    Single,  // Destroys the loaded scenes, once the new one has been read, and becomes the active scene.
    Additive
};

// Throws ContentError, leaving the loaded scenes alone, when the file is missing or broken.
Scene LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);

// These do their work in the next frame's Answers phase. A load that fails is logged, and the operation says so.
Operation<Scene> LoadSceneAsync(std::string name, LoadSceneMode mode = LoadSceneMode::Single);
Operation<Scene> UnloadSceneAsync(Scene scene);

}
