/*
 * Turns backend records into catalog items and owned items, member by member. A catalog record is
 * read through a form that maps its stat keys to the fields of the kind's properties, so one
 * template serves the three kinds. The item is then joined with its authored info, found by
 * product key, and with the category's balance record. An owned record adds a level, a slot and
 * colors to a catalog item that already exists. Unknown members cost a warning and not the item.
 */
#include "game/gameplay/combat/items/records/item_collectors.h"

#include "game/core/logging/debug_log.h"
#include "platform/base/json/reader.h"

namespace Common::Items {
namespace {

using namespace GameCore::DataContexts::Items;
using GameCore::Logging::DebugLog;
using GameCore::Logging::LogCtg;
using StatTable = Engine::OrderedMap<std::string_view, Common::ProgressionProperty*>;

// How the record of one kind is read: its stat keys, its category when it names none, and the warning for other keys.
struct RecordForm {
    // The values point into the properties object given to FormOf, so that object must stay in
    // place while the table is in use.
    StatTable stats;
    ItemCategoryType category;
    // Appended straight to the key, hence the space it begins with.
    const char* unknownKeyNote;
};

// The overloads are chosen by the properties type, which lets DeserializeItem stay the same for
// each kind.
RecordForm FormOf(Common::AvatarProperties& of) {
    return {{{"HealthMtp", &of.Health},
             {"SpeedMtp", &of.MovementSpeed},
             {"CarryingCapacityMtp", &of.CarryingCapacity},
             {"RespawnTimeMtp", &of.RespawnTime},
             {"HealthRegenMtp", &of.HealthRegen},
             {"ShieldCapacityMtp", &of.ShieldCapacity},
             {"ShieldsRegenMtp", &of.ShieldsRegen},
             {"ShieldsRegenCooldownMtp", &of.ShieldsRegenCooldown}},
            ItemCategoryType::Avatar,
            " don't identified for AvatarCommonItemCollector it will be skipped"};
}

// The category is a default for records that name none; a weapon of another category has to state
// it in its record.
RecordForm FormOf(Common::WeaponProperties& of) {
    return {{{"DamageMtp", &of.Damage},
             {"ProjectileCountMtp", &of.ProjectilesCount},
             {"AccuracyMtp", &of.Accuracy},
             {"FireRateMtp", &of.FireRate},
             {"WeightMtp", &of.Weight},
             {"ProjectileSpeedMtp", &of.ProjectileSpeed},
             {"ProjectileLifeTimeMtp", &of.ProjectileLifeTime}},
            ItemCategoryType::PrimaryWeapon,
            " don't identified for WeaponCommonItemCollector it will be skipped"};
}

RecordForm FormOf(Common::ShipProperties& of) {
    return {{{"RespawnSpeedMtp", &of.RespawnSpeed}},
            ItemCategoryType::Ship,
            " don't identified for ShipCommonItemCollector it will be skipped"};
}

// The cast keeps the low 16 bits, so 65537 is read as 1 and -1 as 65535.
uint16_t ReadNarrowed(Json::Reader& reader) { return static_cast<uint16_t>(reader.Value().AsInt64()); }

}

template <class TItem>
Common::KindCommonItemCollector<TItem>::KindCommonItemCollector(const InfoCatalog& infoCatalog, BalancePtr balanceValue,
                                                                const Palettes& commonColorPalettes)
    : ItemCollectorBase<TItem>(infoCatalog.CategoryKey(), infoCatalog.CategoryIdx(), commonColorPalettes),
      _infoCatalog(infoCatalog),
      _balanceValue(std::move(balanceValue)) {
    // Turns the catalog around: records come with a product key, while the catalog is looked up by
    // its own small number.
    for (const auto& [catalogKey, info] : infoCatalog) _keyMap.Add(info.ProductKey(), catalogKey);
}

template <class TItem>
std::shared_ptr<TItem> Common::KindCommonItemCollector<TItem>::DeserializeItem(const std::string& itemKey,
                                                                               Json::Reader& reader) {
    // Declared before the form, which holds pointers into it.
    typename TItem::Properties properties;
    RecordForm form = FormOf(properties);
    uint16_t botCoef = 0;
    PriceMap prices;
    ColorMap colors;
    const auto readMember = [&](const std::string& key) {
        // The fixed members are tested first and the stat table last, so a stat could not take one
        // of these names.
        if (key == "CategoryType")
            form.category = ItemRecordReader::ReadEnum<ItemCategoryType>(reader);
        else if (key == "BotCoef")
            botCoef = ReadNarrowed(reader);
        else if (key == "UpgradePrice")
            prices = this->DeserializeUpgradePrice(reader);
        else if (key == "ColoredData")
            colors = this->DeserializeColors(reader);
        else if (form.stats.Contains(key))
            *form.stats.At(key) = Utility::Balance::ProgressionPropertyUtils::DeserializeValueProperty(key, reader);
        else
            DebugLog::Warning(LogCtg::BackEnd, key + form.unknownKeyNote);
    };
    // For a value that is not an object, such as null, no member is read and the item is made from
    // the defaults.
    if (reader.TokenType() == Json::Token::StartObject) reader.ForEachMember(readMember);

    // A key without an info still gives an item, so the backend can know items that this catalog
    // lacks. Its info is null and its id 0, and the null is the one to test, as a catalog number
    // may be 0 too.
    const uint8_t* id = _keyMap.Find(itemKey);
    if (!id)
        DebugLog::WarningFormat(LogCtg::BackEnd, "{0} not found for item {1}",
                                Engine::TypeName(typeid(typename TItem::InfoType)), itemKey);
    // The properties are moved out last, once reading is over, because the form's pointers lead
    // into them.
    return std::make_shared<TItem>(itemKey, id ? *id : 0, id ? &_infoCatalog.GetItem(*id) : nullptr, form.category,
                                   botCoef, std::move(prices), std::move(colors), _balanceValue, std::move(properties));
}

template <class TItem>
std::shared_ptr<TItem> User::KindUserItemCollector<TItem>::DeserializeItem(const std::string&, Json::Reader& reader,
                                                                           std::shared_ptr<CommonItem> commonItem) {
    // A record that omits these gives an item of level 1 in slot 0.
    uint16_t level = 1, slot = 0;
    ColorMap colors;
    const auto readMember = [&](const std::string& key) {
        if (key == "Level")
            level = ReadNarrowed(reader);
        else if (key == "InventorySlot")
            slot = ReadNarrowed(reader);
        else if (key == "ColoredData")
            colors = this->DeserializeColors(reader);
        else
            DebugLog::Warning(LogCtg::Data,
                              Engine::TypeName(typeid(TItem)) + " on backend contains unhandled data by key " + key);
    };
    if (reader.TokenType() == Json::Token::StartObject) reader.ForEachMember(readMember);
    // The catalog item must not be null, because the owned item's constructor dereferences it.
    return std::make_shared<TItem>(level, slot, std::move(commonItem), colors);
}

template <class TItem>
std::shared_ptr<TItem> User::KindUserItemCollector<TItem>::CreateItem(ItemSlotType slotType, uint16_t level,
                                                                      const ColorMap& colors,
                                                                      std::shared_ptr<CommonItem> commonItem) {
    // Makes an owned item without a record. The slot type's number is stored as the slot, in the
    // field that a record fills from InventorySlot.
    return std::make_shared<TItem>(level, static_cast<uint16_t>(slotType), std::move(commonItem), colors);
}

// The template bodies are in this file alone, so each kind has to be instantiated here. A new kind
// also needs its extern line in the header.
template class Common::KindCommonItemCollector<Common::AvatarCommonItem>;
template class Common::KindCommonItemCollector<Common::WeaponCommonItem>;
template class Common::KindCommonItemCollector<Common::ShipCommonItem>;
template class User::KindUserItemCollector<User::AvatarUserItem>;
template class User::KindUserItemCollector<User::WeaponUserItem>;
template class User::KindUserItemCollector<User::ShipUserItem>;

}
