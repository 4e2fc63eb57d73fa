/*
 * Registers the container component and the configuration as types with the asset registry.
 */
#include "game/ui/routes/composition/composition_data.h"

#include "platform/assets/registry.h"

namespace GameCore::UserInterfaceFramework::SceneComposition::Data {

REGISTER_TYPE(CompositionContainer)

namespace Config {
REGISTER_TYPE(CompositionConfig)
}

}
