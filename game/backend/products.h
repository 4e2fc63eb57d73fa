// What the backend sells, and the records that item requests carry.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/base/enum_names.h"

namespace GameCore::Backend::BackendData {

enum class BundleType : std::uint8_t { Start, Money, Items, Mixed };
// The enumerators are listed again by hand, so a new one has to be added in both places.
ENUM_NAMES(BundleType, Start, Money, Items, Mixed)

namespace Types {

// Serves as the key of CurrencyAmounts, so walking such a map meets VirtualCurrency before
// RealMoney.
enum class BackendCurrencyType : std::uint8_t { VirtualCurrency, RealMoney };
ENUM_NAMES(BackendCurrencyType, VirtualCurrency, RealMoney)

enum class BackendItemTag : std::uint8_t { Real, Virtual, NotForPurchase };
ENUM_NAMES(BackendItemTag, Real, Virtual, NotForPurchase)

}  // namespace Types

namespace Items {

// Counts as virtual currency until Type is set.
struct CurrencyInfo {
    std::string Key;
    Types::BackendCurrencyType Type = Types::BackendCurrencyType::VirtualCurrency;
};

// Real money is counted in cents.
using CurrencyAmounts = std::map<Types::BackendCurrencyType, std::int32_t>;

struct BackendProductInfo {
    // Searches the list from the start, so the order of the tags does not matter and a repeated
    // tag does no harm. A product without tags answers false.
    bool HasTag(Types::BackendItemTag tag) const { return std::ranges::find(Tags, tag) != Tags.end(); }
    std::string ToString() const { return "Catalog Product with key: " + Key; }

    std::string Key;
    // Unlike BundledCurrencies, this need not hold every type. Products are handed out as const,
    // so operator[] cannot be used on the maps: look up with find, or with at, which throws for a
    // missing type.
    CurrencyAmounts VirtualCurrencyPrices;
    // A price of 499 in real money means 4.99.
    CurrencyAmounts RealCurrencyPrices;
    std::vector<std::string> BundleItems;
    CurrencyAmounts BundledCurrencies;  // Holds every currency type, with 0 for those not in the bundle.
    std::vector<Types::BackendItemTag> Tags;
};

// A product is only ever read, so the record is its own contract.
using IBackendProductInfo = const BackendProductInfo;

}  // namespace Items
}  // namespace GameCore::Backend::BackendData

namespace GameCore::Backend::Catalog {

struct TransactionData {
    std::string ToString() const;
    bool operator==(const TransactionData&) const = default;
    // The visitor gets the members by reference, so the same list can serve writing and reading.
    // The quoted names are the JSON keys. A member added to the record but not here would still
    // count in the comparison above, yet be lost in JSON.
    void JsonFields(auto& field) {
        field("CategoryKey", CategoryKey);
        field("ProductKey", ProductKey);
        field("CurrencyKey", CurrencyKey);
        field("Price", Price);
        field("Lvl", Lvl);
        field("UpgradeState", UpgradeState);
    }

    std::string CategoryKey;
    std::string ProductKey;
    std::string CurrencyKey;
    std::int32_t Price = 0;
    std::int32_t Lvl = 0;  // The level that the item reaches.
    bool UpgradeState = false;
};

struct ColorChangeInfo {
    bool operator==(const ColorChangeInfo&) const = default;
    void JsonFields(auto& field) {
        field("CategoryKey", CategoryKey);
        field("ProductKey", ProductKey);
        field("ColoredPartIdx", ColoredPartIdx);
        field("Palette", Palette);
        field("ColorIdx", ColorIdx);
    }

    std::string CategoryKey;
    std::string ProductKey;
    std::int32_t ColoredPartIdx = 0;
    std::string Palette;
    std::int32_t ColorIdx = 0;
};

// The item goes under the JSON key ItemKey, not ProductKey as in the two records above, so their
// JSON is not interchangeable.
struct ItemEquipInfo {
    bool operator==(const ItemEquipInfo&) const = default;
    void JsonFields(auto& field) {
        field("SlotId", SlotId);
        field("CategoryKey", CategoryKey);
        field("ItemKey", ItemKey);
    }

    std::uint16_t SlotId = 0;
    std::string CategoryKey;
    std::string ItemKey;
};

}  // namespace GameCore::Backend::Catalog

namespace GameCloudIntegration {

// The amount is signed, so the type can carry a decrease as well as an increase.
struct ChangeCurrencyRequest {
    std::int32_t Amount = 0;
    std::string CurrencyKey;
};

// With four strings in a row, a brace initializer in the wrong order still compiles, so reordering
// the members silently changes such callers.
struct UpgradeItemRequest {
    std::string DatabaseKey;
    std::string CategoryKey;
    std::string ItemId;
    std::string CurrencyKey;
};

// PlayerId comes first here, so values listed in the order of UpgradeItemRequest would land in the
// wrong fields.
struct UserItemInfoRequest {
    std::string PlayerId;
    std::string DatabaseKey;
    std::string CategoryKey;
    std::string ItemId;
};

}  // namespace GameCloudIntegration
