/*
 * Turns trigger events into door movement: entering opens and leaving closes, by starting a slide
 * and a turn for each part towards its stored pose. The lock is checked by the trigger and not by
 * Open or Close, so code that calls those two directly moves a locked door as well.
 */
#include "game/scenes/test/tools/doors.h"

#include "platform/assets/registry.h"
#include "platform/tween/transform_tweens.h"

namespace GameCore::DoorSystem {
namespace {

void MovePart(const DoorController::Door& door, Engine::Vector3 position, Engine::Vector3 rotation) {
    Tweens::LocalMove(*door.Transform, position, door.PositionSpeed);
    Tweens::LocalRotate(*door.Transform, rotation, door.RotationSpeed);
}

}

void DoorController::Open() {
    for (const Door& door : _doors) MovePart(door, door.OpenPosition, door.OpenRotation);
}

void DoorController::Close() {
    for (const Door& door : _doors) MovePart(door, door.ClosePosition, door.CloseRotation);
}

void DoorTrigger::OnTriggerEnter(Engine::Collider&) {
    if (!_doorController->IsLocked()) _doorController->Open();
}

void DoorTrigger::OnTriggerExit(Engine::Collider&) {
    if (!_doorController->IsLocked()) _doorController->Close();
}

REGISTER_TYPE(DoorController)
REGISTER_TYPE(DoorTrigger)

}
