// The authored, unchanging description of an item: its keys, its texts and its icon.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/stored.h"
#include "platform/base/tracked.h"

namespace Engine {
class Sprite;
}

namespace GameCore::InventorySystem::Data {

namespace Interfaces {

class IItemInfo {
public:
    virtual ~IItemInfo() = default;

    // The item's place when the store sorts its products.
    virtual uint16_t OrderByIdx() const = 0;
    virtual uint16_t StackLimit() const = 0;
    virtual const std::string& LocalizationKey() const = 0;

    // The item's key in the backend's catalog and item documents.
    virtual const std::string& ProductKey() const = 0;
    virtual const std::string& ViewKey() const = 0;
    virtual Engine::Ref<Engine::Sprite> ForegroundIcon() const = 0;
    virtual Engine::Ref<Engine::Sprite> BackgroundIcon() const = 0;
};

}

// The fields that every kind of inventory item has.
class InventoryItemInfo : public Interfaces::IItemInfo {
public:
    STORED_FIELDS(_localizationKey, _viewKey, _productKey, _stackLimit, _orderByIdx, _foregroundIcon, _backgroundIcon,
                  _description)

    uint16_t OrderByIdx() const override { return _orderByIdx; }
    uint16_t StackLimit() const override { return _stackLimit; }
    const std::string& LocalizationKey() const override { return _localizationKey; }
    const std::string& ProductKey() const override { return _productKey; }
    const std::string& ViewKey() const override { return _viewKey; }
    Engine::Ref<Engine::Sprite> ForegroundIcon() const override { return _foregroundIcon; }
    Engine::Ref<Engine::Sprite> BackgroundIcon() const override { return _backgroundIcon; }

    // The key of the description's text.
    const std::string& Description() const { return _description; }

protected:
    InventoryItemInfo() = default;

private:
    std::string _localizationKey;
    std::string _viewKey;
    std::string _productKey;
    uint16_t _stackLimit = 0;
    uint16_t _orderByIdx = 0;
    Engine::Ref<Engine::Sprite> _foregroundIcon;
    Engine::Ref<Engine::Sprite> _backgroundIcon;
    std::string _description;
};

}
