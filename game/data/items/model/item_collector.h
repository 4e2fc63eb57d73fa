// The bases of the collectors: how items are stored, merged and equipped, whatever their kind.
#pragma once

#include <functional>

#include "game/data/items/model/i_item_collector.h"

namespace GameCore::DataContexts::Items {

// The parts of the item records that all kinds share. In each, the reader stands on the value's first token.
class ItemRecordReader {
public:
    // The colour of a part whose palette is unknown.
    static constexpr const char* DefaultColorCode = "FFFFFFFF";

    explicit ItemRecordReader(const ColorPalettes& commonColorPalettes) : _commonColorPalettes(commonColorPalettes) {}

    // By number, or by name in any letter case.
    template <class T>
    static T ReadEnum(Json::Reader& reader) {
        return static_cast<T>(ReadEnumValue(reader, EnumTableOf(T{})));
    }

    // Both are empty for a value that is no object. A colour entry that names no part or no colour is skipped.
    static PriceMap DeserializeUpgradePrice(Json::Reader& reader);
    ColorMap DeserializeColors(Json::Reader& reader) const;

protected:
    static void ReadCategory(Json::Reader& reader, const std::function<void(const std::string&)>& readItem);
    static void ReportMissingCommonItem(const std::string& itemKey);
    static bool Derives(const std::type_info& type, const std::type_info& base);

private:
    static int64_t ReadEnumValue(Json::Reader& reader, const Engine::EnumTable& names);
    std::optional<ColoredPartProperty> ReadColor(Json::Reader& reader) const;

    const ColorPalettes& _commonColorPalettes;
};

template <class TItem>
class ItemCollectorBase : public Interfaces::IItemCollector<TItem>, protected ItemRecordReader {
public:
    using typename Interfaces::IItemCollector<TItem>::ItemMap;

    // The palettes are shared, and have to outlive the collector.
    ItemCollectorBase(std::string categoryKey, uint8_t categoryId, const ColorPalettes& commonColorPalettes)
        : ItemRecordReader(commonColorPalettes), _categoryKey(std::move(categoryKey)), _categoryId(categoryId) {}

    const ItemMap& Items() const final { return _items; }
    const std::string& CategoryKey() const final { return _categoryKey; }
    uint8_t CategoryId() const final { return _categoryId; }
    int Count() const final { return static_cast<int>(_items.size()); }
    bool MayContainsType(const std::type_info& type) const final { return Derives(typeid(TItem), type); }

    bool TryGetItem(const std::string& itemId, std::shared_ptr<Interfaces::IItemBase>& item) const final {
        const auto* found = _items.Find(itemId);
        item = found ? *found : nullptr;
        return found != nullptr;
    }

    std::vector<std::shared_ptr<Interfaces::IItemBase>> BaseItems() const final {
        std::vector<std::shared_ptr<Interfaces::IItemBase>> items;
        for (const auto& entry : _items) items.push_back(entry.second);
        return items;
    }

    bool TryToWriteItem(ItemSlotType slotType, const std::string& itemKey, uint16_t level,
                        const ColorMap& colors) final {
        std::shared_ptr<TItem> item;
        if (!TryToCreateItem(slotType, itemKey, level, colors, item)) return false;
        Store(itemKey, item);
        return true;
    }

    void Deserialize(Json::Reader& reader) final {
        ReadCategory(reader, [&](const std::string& itemKey) {
            if (const auto item = DeserializeItem(itemKey, reader)) Store(itemKey, item);
        });
    }

protected:
    virtual bool TryToCreateItem(ItemSlotType, const std::string&, uint16_t, const ColorMap&, std::shared_ptr<TItem>&) {
        return false;
    }
    virtual void OnItemAdded(const std::shared_ptr<TItem>&) {}
    // Before the copy, so the cached item still has its old state.
    virtual void OnItemUpdate(const std::shared_ptr<TItem>& cached, const TItem& received) {}
    // Null to skip the record.
    virtual std::shared_ptr<TItem> DeserializeItem(const std::string& itemKey, Json::Reader& reader) = 0;

private:
    void Store(const std::string& itemKey, const std::shared_ptr<TItem>& received) {
        if (!_items.Contains(itemKey)) {
            _items.Add(itemKey, received);
            OnItemAdded(received);
            this->ItemLoaded(itemKey, received);
            return;
        }
        const std::shared_ptr<TItem> cached = _items.At(itemKey);
        OnItemUpdate(cached, *received);
        cached->CopyFrom(*received);
        this->ItemUpdated(itemKey, cached);
    }

    ItemMap _items;
    std::string _categoryKey;
    uint8_t _categoryId;
};

namespace UserItems {

// Keeps the player's equipment in step with the items that it reads.
template <class TUserItem, class TCommonItem>
class UserItemCollectorBase : public ItemCollectorBase<TUserItem> {
public:
    UserItemCollectorBase(std::shared_ptr<ItemCollectorBase<TCommonItem>> commonItems,
                          std::shared_ptr<IUserEquipmentController> userEquipmentController,
                          const ColorPalettes& commonColorPalettes)
        : ItemCollectorBase<TUserItem>(commonItems->CategoryKey(), commonItems->CategoryId(), commonColorPalettes),
          _commonItems(std::move(commonItems)),
          _equipment(std::move(userEquipmentController)) {}

private:
    virtual std::shared_ptr<TUserItem> DeserializeItem(const std::string& itemKey, Json::Reader& reader,
                                                       std::shared_ptr<TCommonItem> commonItem) = 0;
    virtual std::shared_ptr<TUserItem> CreateItem(ItemSlotType slotType, uint16_t level, const ColorMap& colors,
                                                  std::shared_ptr<TCommonItem> commonItem) = 0;

    bool TryToCreateItem(ItemSlotType slotType, const std::string& itemKey, uint16_t level, const ColorMap& colors,
                         std::shared_ptr<TUserItem>& item) final {
        const auto* commonItem = _commonItems->Items().Find(itemKey);
        item = commonItem ? CreateItem(slotType, level, colors, *commonItem) : nullptr;
        return commonItem != nullptr;
    }

    std::shared_ptr<TUserItem> DeserializeItem(const std::string& itemKey, Json::Reader& reader) final {
        if (const auto* commonItem = _commonItems->Items().Find(itemKey))
            return DeserializeItem(itemKey, reader, *commonItem);
        this->ReportMissingCommonItem(itemKey);
        return nullptr;
    }

    void OnItemAdded(const std::shared_ptr<TUserItem>& item) final {
        if (item->InventorySlot() != 0) _equipment->Add(item->InventorySlot(), item);
    }

    // Another item of the same answer may already have taken the old slot.
    void OnItemUpdate(const std::shared_ptr<TUserItem>& cached, const TUserItem& received) final {
        const uint16_t from = cached->InventorySlot(), to = received.InventorySlot();
        if (from == to) return;
        if (from != 0 && _equipment->HasItem(*cached))
            to != 0 ? _equipment->Move(from, to) : _equipment->Remove(from);
        else if (to != 0)
            _equipment->Add(to, cached);
    }

    std::shared_ptr<ItemCollectorBase<TCommonItem>> _commonItems;
    std::shared_ptr<IUserEquipmentController> _equipment;
};

}
}
