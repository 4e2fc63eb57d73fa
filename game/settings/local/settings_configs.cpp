/*
 * Registers the settings' content types and checks a layout's keys against the default layout.
 */
#include "game/settings/local/settings_configs.h"

#include "platform/assets/registry.h"
#include "platform/render/sprite.h"

namespace GameCore::GameSettings::GameQuality {

REGISTER_TYPE(GameQualityConfig)

}

namespace GameCore::GameSettings {

REGISTER_TYPE(InputSettingsConfig)
REGISTER_TYPE(UiCustomsSettingsConfig)
REGISTER_TYPE(UiCustomsResourcesData)

bool UiCustomsSettingsConfig::DataKeysIsValid(const std::optional<UiLayout>& data) const {
    // With equal sizes, finding each default key also rules out extra ones: {A, C} fails against
    // {A, B} for lack of B.
    return data && data->size() == DataContainer.size() &&
           std::ranges::all_of(DataContainer, [&](const auto& element) { return data->Contains(element.first); });
}

}
