// Hands a view the place on the screen of something in the world.
#pragma once

#include "platform/base/event.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"

namespace Scenes::Interactive_view_test {

class InteractiveViewController {
public:
    // Nothing happens without a main camera.
    void OnModelUpdateHandler(int /*modeId*/, Engine::Vector3 position) const {
        if (const auto camera = Engine::Camera::Main())
            VisibleModelUpdted({}, Engine::Vector2(camera->WorldToScreenPoint(position)));
    }

    Engine::Event<Engine::Ref<Engine::Sprite>, Engine::Vector2> VisibleModelUpdted;
};

}
