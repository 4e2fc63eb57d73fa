// The player's local settings: the side that everything reads, and the side that the options screens write.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "game/core/common/custom_element_data.h"
#include "platform/base/enum_names.h"
#include "platform/base/event.h"
#include "platform/base/ordered_map.h"

namespace Engine {
class Sprite;
}

// The numbers of these three are stored in the player's preferences.
namespace GameCore::GameSettings::GameQuality {

enum class RenderQualityLevel : uint8_t { Minimal = 1, Low, Medium, High, Beautiful };
ENUM_NAMES(RenderQualityLevel, Minimal, Low, Medium, High, Beautiful)

enum class FpsRateTarget : uint8_t { FpsInf, Fps30, Fps45, Fps60 };
ENUM_NAMES(FpsRateTarget, FpsInf, Fps30, Fps45, Fps60)

// How the player shoots.
enum class InputType : uint8_t { Auto, Swipe, Button };
ENUM_NAMES(InputType, Auto, Swipe, Button)

}

namespace GameCore::GameSettings {

enum class GameSettingsType : uint8_t {
    Graphics,
    Region,
    Joystick,
    InputType,
    TrackpadSensitivity,
    TrackPadAcceleration,
    AllyName,
    AllyDistance,
    UICustoms
};
ENUM_NAMES(GameSettingsType, Graphics, Region, Joystick, InputType, TrackpadSensitivity, TrackPadAcceleration, AllyName,
           AllyDistance, UICustoms)

// The HUD's elements by key, and the same with each one's sprite, which may be missing.
using UiLayout = Engine::OrderedMap<std::string, Common::CustomElementData>;
using UiLayoutWithSprites =
    Engine::OrderedMap<std::string, std::pair<Common::CustomElementData, Engine::Ref<Engine::Sprite>>>;

class IGameSettings {
public:
    virtual ~IGameSettings() = default;

    Engine::Event<GameSettingsType, IGameSettings&> SettingsChanged;

    virtual GameQuality::RenderQualityLevel CurrentRenderQualityLevel() const = 0;
    virtual GameQuality::FpsRateTarget CurrentFpsRate() const = 0;
    // The highest target that the screen supports.
    virtual GameQuality::FpsRateTarget MaxFpsRate() const = 0;
    virtual bool AutoSelectRegion() const = 0;
    // Empty until the player has chosen one.
    virtual std::string NetworkConnectionRegion() const = 0;
    virtual bool FixedDragPointState() const = 0;
    virtual GameQuality::InputType CurrentInputType() const = 0;
    virtual float TrackPadSensitivity() const = 0;
    virtual float TrackPadAcceleration() const = 0;
    virtual bool ShowPlayerNameInHighlight() const = 0;
    virtual bool ShowPlayerDistanceInHighlight() const = 0;
    // The layout as last saved. Each rebuild makes a new table; a holder of the previous one keeps what it held.
    virtual std::shared_ptr<const UiLayoutWithSprites> UiCustomsData() const = 0;
};

// Without autoSave, a value stays in memory until some later save writes all of them.
class IGameSettingsManager : public IGameSettings {
public:
    virtual void SetRenderQualityLevel(GameQuality::RenderQualityLevel level, bool autoSave) = 0;
    virtual void SetTargetFps(GameQuality::FpsRateTarget target, bool autoSave) = 0;
    virtual void SetRegionAutoSelection(bool value, bool autoSave) = 0;
    virtual void SetNetworkRegion(std::optional<std::string> region, bool autoSave) = 0;
    virtual void SetFixedDragPointState(bool value, bool autoSave) = 0;
    virtual void SetInputType(GameQuality::InputType inputType, bool autoSave) = 0;
    // These two ignore a change of 0.01 or less.
    virtual void SetTrackPadSensitivity(float value, bool autoSave) = 0;
    virtual void SetTrackPadAcceleration(float value, bool autoSave) = 0;
    virtual void SetShowAllyName(bool value, bool autoSave) = 0;
    virtual void SetShowAllyDistance(bool value, bool autoSave) = 0;
    virtual void SetUiCustomsData(UiLayout value, bool autoSave) = 0;
    virtual void SaveSettings() = 0;
    virtual void ResetUiCustomsData() = 0;
};

}
