/*
 * Formats a sample as one line of text, with slots 0, 2 and 4 taking the labels and 1, 3 and 5 the
 * values.
 */
#include "game/ecs/model/game/transform_snapshot.h"

#include "platform/base/format.h"

namespace Entities::Components::Common::WorldTransforms::Remote {

std::string TransformSnapshot::ToString() const {
    return Engine::Format("{0}: {1}, {2}: {3}, {4}: {5}", "Position", _position, "Velocity", _velocity, "LookRotation",
                          _lookRotation);
}

}  // namespace Entities::Components::Common::WorldTransforms::Remote
