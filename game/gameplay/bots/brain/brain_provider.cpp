/*
 * Enters the brain settings database in the asset registry by type.
 */
#include "game/gameplay/bots/brain/brain_provider.h"

#include "platform/assets/registry.h"

namespace GameCore::Ai::Impl {

REGISTER_TYPE(BrainSettingsDatabase)

}
