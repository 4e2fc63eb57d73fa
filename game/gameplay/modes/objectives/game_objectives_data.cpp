/*
 * Registers GameObjectivesData as a type with the asset registry.
 */
#include "game/gameplay/modes/objectives/game_objectives_data.h"

#include "platform/assets/registry.h"

namespace GameCore::GameObjectivesSystem {

REGISTER_TYPE(GameObjectivesData)

}
