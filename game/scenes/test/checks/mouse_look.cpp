// Looking around with a captured mouse.
#include "platform/assets/registry.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"

class CursorLockHide final : public Engine::Component {
    void OnStart() override { Engine::Input::SetCursorVisible(false); }
    // Locking is asked for again in every update, while hiding the cursor is done once at the
    // start.
    void OnUpdate() override { Engine::Input::SetCursorLocked(true); }
};
REGISTER_TYPE(CursorLockHide)

namespace Scenes::DropItemTransitions {

class MouseLookTest final : public Engine::Component {
public:
    STORED_FIELDS(lookSpeed)

    float lookSpeed = 3;

private:
    void OnUpdate() override {
        constexpr float Limit = 15;
        const Engine::Vector2 motion(-Engine::Input::Axis("Mouse Y"), Engine::Input::Axis("Mouse X"));
        // The limit applies before the speed: at lookSpeed 3 the clamp of 15 allows 45 degrees
        // either way, on both axes. Motion past the limit is not stored, so turning back takes
        // effect at once.
        rotation = glm::clamp(rotation + motion, -Limit, Limit);
        GetTransform().SetEulerAngles({0, rotation.y * lookSpeed, 0});
        if (const auto camera = Engine::Camera::Main())
            camera->GetTransform().SetLocalEulerAngles({rotation * lookSpeed, 0});
    }

    Engine::Vector2 rotation{0};
};
REGISTER_TYPE(MouseLookTest)

}
