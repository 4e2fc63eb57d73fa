// The colour that marks each slot's player in the lobby and in the match.
#pragma once

#include "game/settings/data/resources_data_context.h"
#include "platform/base/maths.h"

namespace GameCore::Network {

class ColorSlotInfo {
public:
    STORED_FIELDS(_mainColor)

    Engine::Color MainColor() const { return _mainColor; }

private:
    Engine::Color _mainColor{};
};

// By packed slot index.
class ColorSlotsConfigs final : public ResourcesSystem::ResourcesDataBase<int, ColorSlotInfo> {
public:
    STORED_FIELDS_WITH(ResourcesDataBase, _fallbackInfo)

    const ColorSlotInfo& GetInfo(int key) const {
        // A slot without an entry is no error and gets the fallback. Either way the reference
        // points into these configs, so it must not outlive them.
        const ColorSlotInfo* info = Find(key);
        return info ? *info : _fallbackInfo;
    }

private:
    // Stored with the table, so the asset sets the fallback colour as well.
    ColorSlotInfo _fallbackInfo;
};

namespace Interfaces {

class IColorSlotManager {
public:
    virtual ~IColorSlotManager() = default;
    virtual const ColorSlotInfo& GetPlaceColor(int slotIdx) const = 0;
};

}

namespace Implementation {

class ColorSlotManager final : public Interfaces::IColorSlotManager {
public:
    explicit ColorSlotManager(DataContexts::ResourceManagement::IResourcesDataContext& resources);

    const ColorSlotInfo& GetPlaceColor(int slotIdx) const override { return _colorSlotsConfigs->GetInfo(slotIdx); }

private:
    // Taken once in the constructor; each GetPlaceColor looks the slot up in it.
    Engine::Ref<ColorSlotsConfigs> _colorSlotsConfigs;
};

}

}
