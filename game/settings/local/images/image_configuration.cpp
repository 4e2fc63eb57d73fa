/*
 * Registers the image data and its configuration with the asset registry.
 */
#include "game/settings/local/images/image_configuration.h"

#include "platform/assets/registry.h"

namespace GameCore::ImageSystem {

REGISTER_TYPE(ImageData)
REGISTER_TYPE(ImageConfiguration)

}
