/*
 * Registers the sign configuration as a type with the asset registry.
 */
#include "game/ui/routes/controls/ui_sign_configuration.h"

#include "platform/assets/registry.h"
#include "platform/rx/stored_property.h"

namespace GameCore::UserInterfaceFramework::UserControls::UiSign::Configs {

REGISTER_TYPE(UiSignConfiguration)

}
