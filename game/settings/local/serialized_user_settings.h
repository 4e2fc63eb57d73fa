// Every local setting, in the form in which it is stored: one JSON object with these members.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/settings/local/game_settings.h"

namespace GameCore::GameSettings {

struct SerializedUserSettings {
    // Nothing for the text "null"; malformed text throws. Unknown members are ignored and missing ones stay zero.
    static std::optional<SerializedUserSettings> Parse(std::string_view json);
    std::string ToJsonText() const;

    GameQuality::RenderQualityLevel RenderQuality{};
    GameQuality::FpsRateTarget TargetFps{};
    GameQuality::InputType InputType{};
    bool AutoSelectRegion = false;
    std::optional<std::string> NetworkConnectionRegion;
    bool FixedDragPointState = false;
    float TrackPadSensitivity = 0;
    float TrackPadAcceleration = 0;
    bool ShowAllyDistance = false;
    bool ShowAllyName = false;
    std::optional<UiLayout> UiCustomsData;
};

}
