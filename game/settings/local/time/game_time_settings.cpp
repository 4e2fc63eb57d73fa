/*
 * Registers the step settings as a type of the asset registry.
 */
#include "game/settings/local/time/game_time_settings.h"

#include "platform/assets/registry.h"

namespace GameCore::TimeService {

REGISTER_TYPE(GameTimeSettings)

}
