/*
 * Registers the two configuration types and the two table types of the backend's data with the
 * asset registry.
 */
#include "game/backend/resource_data.h"

#include "platform/assets/registry.h"
#include "platform/render/sprite.h"

namespace GameCore::Backend::BackendData::ResourceData {

REGISTER_TYPE(GameBackendConfiguration)
REGISTER_TYPE(GameColoredConfiguration)
REGISTER_TYPE(BundleProductsInfoData)
REGISTER_TYPE(DailyRewardsData)

}
