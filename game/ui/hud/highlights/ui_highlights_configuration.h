// How the markers over team mates and objectives look and when they show.
#pragma once

#include "game/core/config/game_config_base.h"
#include "game/presentation/highlight_category.h"
#include "platform/base/maths.h"
#include "platform/base/ordered_map.h"
#include "platform/rx/property.h"

namespace Engine {
class Sprite;
}

namespace GameLayer::UserInterface::Panels::GameHud::Highlights {

// Margins are (left, bottom, right, top).
class HighlightCategorySettings {
public:
    template <class T>
    using Setting = Rx::ReadOnlyReactiveProperty<T>;

    const Engine::Ref<Engine::Sprite>& HighlightIcon() const { return _highlightIcon; }
    const Setting<Engine::Color>& IconColor() const { return _iconColor; }
    // Negative: (-60, -60) gives markers of at least 60 by 60.
    const Setting<Engine::Vector2>& MinSize() const { return _minSize; }
    // The inset of the frame around the target.
    const Setting<Engine::Vector4>& Margin() const { return _margin; }
    // The border that markers of targets off the screen are held to.
    const Setting<Engine::Vector4>& ScreenBoundsMargin() const { return _screenBoundsMargin; }
    const Setting<bool>& HideByDistance() const { return _hideByDistance; }
    // Nearer than this, the marker is hidden.
    const Setting<float>& HideDistance() const { return _hideDistance; }
    const Setting<Engine::Color>& DirectionIconColor() const { return _directionIconColor; }
    const Setting<bool>& ShowDirection() const { return _showDirection; }

    STORED_FIELDS(_highlightIcon, _iconColor, _minSize, _margin, _screenBoundsMargin, _hideByDistance, _hideDistance,
                  _directionIconColor, _showDirection)

private:
    Engine::Ref<Engine::Sprite> _highlightIcon;
    Rx::ReactiveProperty<Engine::Color> _iconColor;
    Rx::ReactiveProperty<Engine::Vector2> _minSize;
    Rx::ReactiveProperty<Engine::Vector4> _margin;
    Rx::ReactiveProperty<Engine::Vector4> _screenBoundsMargin;
    Rx::ReactiveProperty<bool> _hideByDistance;
    Rx::ReactiveProperty<float> _hideDistance;
    Rx::ReactiveProperty<Engine::Color> _directionIconColor;
    Rx::ReactiveProperty<bool> _showDirection;
};

class UiHighlightsConfiguration final : public GameCore::Configuration::GameConfigBase {
public:
    bool ShowNameDefault() const { return _showNameDefault; }
    bool ShowDistanceDefault() const { return _showDistanceDefault; }

    bool TryGetSettings(HighlightsManagement::HighlightCategory category,
                        std::shared_ptr<HighlightCategorySettings>& settings) const {
        settings = _categoriesSettings.Contains(category) ? _categoriesSettings.At(category) : nullptr;
        return settings != nullptr;
    }

    STORED_FIELDS(_showNameDefault, _showDistanceDefault, _categoriesSettings)

private:
    bool _showNameDefault = true;
    bool _showDistanceDefault = false;
    Engine::OrderedMap<HighlightsManagement::HighlightCategory, std::shared_ptr<HighlightCategorySettings>>
        _categoriesSettings;
};

}
