/*
 * Registers the type that holds the bots' name keys.
 */
#include "game/network/session/bot_names_config.h"

#include "platform/assets/registry.h"

namespace GameCore::Network::Sessions {

REGISTER_TYPE(BotNamesConfig)

}
