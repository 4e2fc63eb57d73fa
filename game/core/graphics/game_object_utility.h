// Destroys engine objects.
#pragma once

#include "platform/scene/node.h"

namespace Utility {

struct GameObjectUtility {
    // At the end of the frame; a missing object is ignored.
    static void SafeDestroy(const Engine::Ref<Engine::Object>& obj) { Engine::Destroy(obj); }
};

}
