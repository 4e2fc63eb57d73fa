// What is authored about an item and changes with neither its level nor its owner. The records live in the catalogs
// (item_catalogs.h) for the whole run, so others point to them.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/base/enum_names.h"
#include "platform/base/stored.h"
#include "platform/base/tracked.h"

namespace Engine {
class Sprite;
}

namespace GameCore::InventorySystem::Data::Interfaces {

// The fields that every kind of item has. A kind that has no use for one leaves it at its default.
class IItemInfo {
public:
    virtual ~IItemInfo() = default;

    uint16_t OrderByIdx() const { return _orderByIdx; }
    uint16_t StackLimit() const { return _stackLimit; }
    const std::string& LocalizationKey() const { return _localizationKey; }
    // The item's name in the backend's documents.
    const std::string& ProductKey() const { return _productKey; }
    const std::string& ViewKey() const { return _viewKey; }
    const Engine::Ref<Engine::Sprite>& ForegroundIcon() const { return _foregroundIcon; }
    const Engine::Ref<Engine::Sprite>& BackgroundIcon() const { return _backgroundIcon; }

    STORED_FIELDS(_orderByIdx, _stackLimit, _localizationKey, _productKey, _foregroundIcon, _backgroundIcon)

protected:
    uint16_t _orderByIdx = 0;
    uint16_t _stackLimit = 1;
    std::string _localizationKey;
    std::string _productKey;
    std::string _viewKey;
    Engine::Ref<Engine::Sprite> _foregroundIcon;
    Engine::Ref<Engine::Sprite> _backgroundIcon;
};

}

namespace GameCore::InventorySystem::Data {

using Interfaces::IItemInfo;

class InventoryItemInfo : public IItemInfo {
public:
    // The key of the description's text.
    const std::string& Description() const { return _description; }

    STORED_FIELDS_WITH(IItemInfo, _description)

private:
    std::string _description;
};

class EquippableItemInfo : public InventoryItemInfo {
public:
    virtual uint8_t EquipmentSlot() const = 0;
};

class ConsumableItemInfo : public InventoryItemInfo {
public:
    virtual bool TimeBased() const = 0;
    virtual uint16_t Duration() const = 0;
    virtual float ItemCooldown() const = 0;
};

class ConsumableHealingItemInfo : public ConsumableItemInfo {
public:
    virtual float HealAmount() const = 0;
};

struct FootstepData {
    std::string FootstepKey;
    float Weight = 0;

    STORED_FIELDS(FootstepKey, Weight)
};

class AvatarInfo final : public InventoryItemInfo {
public:
    // Metres; for the hit box and the crowd agent alike.
    float BodyRadius() const { return _bodyRadius; }
    float BodyHeight() const { return _bodyHeight; }
    uint16_t InventorySlotCount() const { return _inventorySlotCount; }
    // The effect shown where the avatar is hit.
    const std::string& HitViewKey() const { return _hitViewKey; }
    const std::vector<FootstepData>& Footsteps() const { return _footsteps; }

    STORED_FIELDS_WITH(InventoryItemInfo, _viewKey, _bodyRadius, _bodyHeight, _inventorySlotCount, _hitViewKey,
                       _footsteps)

private:
    float _bodyRadius = 0.5f;
    float _bodyHeight = 1.7f;
    uint16_t _inventorySlotCount = 7;
    std::string _hitViewKey;
    std::vector<FootstepData> _footsteps;
};

class ShipInfo final : public InventoryItemInfo {
public:
    STORED_FIELDS_WITH(InventoryItemInfo, _viewKey)
};

// How a starter kit is shown; what it holds comes from the backend.
class ItemKitInfo final : public InventoryItemInfo {};

class PaletteInfo final : public IItemInfo {};

}

namespace GameCore::InventorySystem {

enum class ItemValueType : int32_t { Damage, Heal };
ENUM_NAMES(ItemValueType, Damage, Heal)

// An item that lies on a map.
class MapItemInfo final : public Data::IItemInfo {
public:
    const std::string& ProjectileKey() const { return _projectileKey; }
    ItemValueType ValueType1() const { return _valueType; }
    float ApplyValue() const { return _applyValue; }
    float ApplyRate() const { return _applyRate; }

    template <class T>
    bool Is() const {
        return std::is_same_v<T, MapItemInfo>;
    }

    STORED_FIELDS(_localizationKey, _foregroundIcon, _backgroundIcon, _projectileKey, _valueType, _applyValue,
                  _applyRate)

private:
    std::string _projectileKey;
    ItemValueType _valueType = ItemValueType::Damage;
    float _applyValue = 0;
    float _applyRate = 0;
};

}
