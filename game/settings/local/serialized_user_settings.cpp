/*
 * Translates the local settings to and from JSON text through private Stored types that list the
 * members by name. One JsonFields list per type serves both reading and writing, so the two
 * directions cannot drift apart. Parse fills a StoredSettings and hands back its base part, while
 * ToJsonText copies the settings into one and writes that. The layout passes through StoredLayout,
 * which converts its elements one by one by way of StoredElement.
 */
#include "game/settings/local/serialized_user_settings.h"

#include "platform/base/json/records.h"

namespace GameCore::GameSettings {
namespace {

struct StoredVector : Engine::Vector2 {
    void JsonFields(auto& field) {
        field("x", x);
        field("y", y);
    }
};

// The positional lists rely on order: Of follows the member order here, ToElement the argument
// order of CustomElementData, where the sprite key comes second. Swapping two bools or two floats
// would still compile.
struct StoredElement {
    static StoredElement Of(const Common::CustomElementData& e) {
        return {e.WindowName(),  {e.WindowPosition()}, {e.WindowSize()}, e.IsResizable(), e.IsAgreedSize(),
                e.IsRotatable(), e.MinSize(),          e.MaxSize(),      e.SpriteKey()};
    }

    Common::CustomElementData ToElement() const {
        return {WindowName, SpriteKey,   WindowPosition, WindowSize, MinSize,
                MaxSize,    IsResizable, IsAgreedSize,   IsRotatable};
    }

    void JsonFields(auto& field) {
        field("WindowName", WindowName);
        field("WindowPosition", WindowPosition);
        field("WindowSize", WindowSize);
        field("IsResizable", IsResizable);
        field("IsAgreedSize", IsAgreedSize);
        field("IsRotatable", IsRotatable);
        field("MinSize", MinSize);
        field("MaxSize", MaxSize);
        field("SpriteKey", SpriteKey);
    }

    std::string WindowName;
    StoredVector WindowPosition;
    StoredVector WindowSize;
    bool IsResizable = false;
    bool IsAgreedSize = false;
    bool IsRotatable = false;
    float MinSize = 0;
    float MaxSize = 0;
    std::string SpriteKey;
};

struct StoredLayout {
    Json::Value ToJson() const {
        if (!Layout) return {};
        Json::Value elements = Json::Value::Object();
        for (const auto& [key, element] : *Layout) elements[key] = Json::ToValue(StoredElement::Of(element));
        return elements;
    }

    void FromJson(const Json::Value& elements) {
        // Null leaves the optional as it was, whereas an empty object yields a layout with no
        // elements, so the two cases stay distinct.
        if (elements.IsNull()) return;
        Layout.emplace();
        for (const auto& [key, element] : elements.Members()) {
            (*Layout)[key] = Json::FromValue<StoredElement>(element).ToElement();
        }
    }

    std::optional<UiLayout>& Layout;
};

struct StoredSettings : SerializedUserSettings {
    void JsonFields(auto& field) {
        field("RenderQuality", RenderQuality);
        field("TargetFps", TargetFps);
        field("InputType", InputType);
        field("AutoSelectRegion", AutoSelectRegion);
        field("NetworkConnectionRegion", NetworkConnectionRegion);
        field("FixedDragPointState", FixedDragPointState);
        field("TrackPadSensitivity", TrackPadSensitivity);
        field("TrackPadAcceleration", TrackPadAcceleration);
        field("ShowAllyDistance", ShowAllyDistance);
        field("ShowAllyName", ShowAllyName);
        // A local wrapper is enough: it refers to UiCustomsData, so a layout that is read lands
        // there directly.
        StoredLayout layout{UiCustomsData};
        field("UiCustomsData", layout);
    }
};

}

std::optional<SerializedUserSettings> SerializedUserSettings::Parse(std::string_view json) {
    // StoredSettings adds no data members, so narrowing it to the base loses nothing.
    return Json::Deserialize<StoredSettings>(json);
}

std::string SerializedUserSettings::ToJsonText() const { return Json::Serialize(StoredSettings{*this}); }

}
