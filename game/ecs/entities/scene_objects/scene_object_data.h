// An object of the map that entities can stand for, with the tags that say which kind of entity.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/tracked.h"

namespace Engine {
class Node;
}

namespace GameCore::SceneObjects {

struct SceneObjectData {
    int Id = 0;
    Engine::Ref<Engine::Node> SceneObject;
    std::vector<std::string> Tags;
    std::vector<std::uint32_t> Hashes;  // The key of each tag.
};

}  // namespace GameCore::SceneObjects
