// A door of parts that slide and turn, and the trigger that works it. Nothing is networked.
#pragma once

#include "platform/physics/collider.h"

namespace GameCore::DoorSystem {

class DoorController final : public Engine::Component {
public:
    // One moving part. Poses are local; the two speeds are durations, in seconds.
    struct Door {
        STORED_FIELDS(Transform, OpenPosition, ClosePosition, OpenRotation, CloseRotation, PositionSpeed, RotationSpeed)

        Engine::Ref<Engine::Transform> Transform;
        Engine::Vector3 OpenPosition, ClosePosition;
        Engine::Vector3 OpenRotation, CloseRotation;
        float PositionSpeed = 0, RotationSpeed = 0;
    };

    STORED_FIELDS(_doors, _isLocked)

    bool IsLocked() const { return _isLocked; }
    void Open();
    void Close();

private:
    std::vector<Door> _doors;
    bool _isLocked = false;
};

// It does not count who is inside: the first to leave closes the door.
class DoorTrigger final : public Engine::Component, public Engine::ITriggerListener {
public:
    STORED_FIELDS(_doorController)

    void OnTriggerEnter(Engine::Collider&) override;
    void OnTriggerExit(Engine::Collider&) override;

private:
    Engine::Ref<DoorController> _doorController;
};

}
