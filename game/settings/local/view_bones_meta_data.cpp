/*
 * Registers the bone name table with the asset registry.
 */
#include "game/settings/local/view_bones_meta_data.h"

#include "platform/assets/registry.h"

namespace CharacterManagementContext::Data {

REGISTER_TYPE(ViewBonesMetaData)

}
