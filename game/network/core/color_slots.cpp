/*
 * Makes the colour table known to the asset registry and fetches it once, when the manager is
 * built.
 */
#include "game/network/core/color_slots.h"

#include "platform/assets/registry.h"

namespace GameCore::Network {

REGISTER_TYPE(ColorSlotsConfigs)

Implementation::ColorSlotManager::ColorSlotManager(DataContexts::ResourceManagement::IResourcesDataContext& resources)
    : _colorSlotsConfigs(resources.GetData<ColorSlotsConfigs>()) {}

}
