/*
 * Reads and changes a player's money, palettes, items and records through the request's store,
 * keeping no state here. Each change reads the stored value, alters it and saves it back, so a
 * later step of the same request builds on the earlier ones. Granting a palette or item first
 * checks whether it is owned, so a repeat changes nothing; money is added every time.
 */
#include "server/backend/belongings.h"

#include <algorithm>

#include "platform/base/text.h"

namespace Server {
namespace {

constexpr const char* PalettesRecord = "Palettes";
constexpr std::size_t MaxClientRecordBytes = 2048;

// A key is looked up both among the palettes and among the item categories. One found in neither
// grants nothing and raises no error.
void GrantKey(const Call& call, const std::string& key) {
    if (call.Documents.Palettes.contains(key)) GrantPalette(call, key);
    const std::optional<std::string> category = call.Documents.CategoryOf(key);
    if (category && !call.Store.FindItem(call.Caller, *category, key))
        call.Store.SaveItem(call.Caller, {.Category = *category, .Key = key});
}

// The game's session record names the session of the device that plays the account, by a key of its own; the one that
// its clean exit empties names none.
bool NamesASession(const std::string& record) {
    try {
        const Json::Value parsed = Json::Value::ParseObject(record);
        const Json::Value* key = parsed.Find("Key");
        return key && key->IsString() && !Engine::IsBlank(key->AsString());
    } catch (const Json::Error&) {
        // The text comes from the client and need not be JSON; text that cannot be parsed counts
        // as naming no session instead of failing the request.
        return false;
    }
}

}  // namespace

std::int32_t WholeAmount(double amount) {
    // Converting a double beyond the range of the integer is undefined, so the bound is applied
    // before the cast: 2147483650.0 becomes 2147483647, 2.9 becomes 2 and -3 becomes 0.
    // Not-a-number fails the comparison and takes the 0.
    return amount > 0 ? static_cast<std::int32_t>(std::min<double>(amount, INT32_MAX)) : 0;
}

void AddMoney(const Call& call, const PlayerId& player, std::int32_t amount) {
    Player record = call.Store.FindPlayer(player).value();
    // The sum is made in double, where it cannot overflow: 2147483000 plus 1000 stops at
    // 2147483647. A negative amount takes money, down to 0 at the lowest.
    record.Money = WholeAmount(static_cast<double>(record.Money) + amount);
    call.Store.SavePlayer(record);
}

bool TrySpend(const Call& call, std::int32_t price) {
    // This must come before the subtraction, because AddMoney stops at 0: with 30 in hand, a price
    // of 50 would otherwise go through for 30.
    if (call.CallerRecord().Money < price) return false;
    AddMoney(call, call.Caller, -price);
    return true;
}

Json::Value OwnedPalettes(const Call& call) {
    Json::Value owned = ReadRecord(call, call.Caller, RecordArea::ReadOnly, PalettesRecord);
    // An absent record reads as an empty list, so callers can index "Palettes" without testing for
    // null.
    return owned.IsNull() ? Json::Value::Object({{PalettesRecord, Json::Value::Array()}}) : owned;
}

bool OwnsPalette(const Call& call, const std::string& palette) {
    const Json::Value owned = OwnedPalettes(call);
    return std::ranges::count(owned[PalettesRecord].Items(), Json::Value(palette)) > 0;
}

void GrantPalette(const Call& call, const std::string& palette) {
    if (OwnsPalette(call, palette)) return;
    Json::Value owned = OwnedPalettes(call);
    owned[PalettesRecord].Add(palette);
    call.Store.SaveRecord(call.Caller, RecordArea::ReadOnly, PalettesRecord, owned.ToString());
}

void GrantProduct(const Call& call, const Product& product) {
    GrantKey(call, product.ItemId);
    for (const std::string& key : product.Bundle.Items) GrantKey(call, key);
    // Only the game's money is credited; a bundle's other currencies are passed over.
    if (const auto money = product.Bundle.Currencies.find(MoneyCode); money != product.Bundle.Currencies.end())
        AddMoney(call, call.Caller, money->second);
}

Json::Value DescribeItems(const std::vector<OwnedItem>& items) {
    Json::Value categories = Json::Value::Object();
    for (const OwnedItem& item : items) {
        // Colors is stored as JSON text and is parsed here so that it nests as an object and not
        // as a quoted string.
        categories[item.Category][item.Key] = Json::Value::Object(
            {{"Level", item.Level}, {"InventorySlot", item.Slot}, {"ColoredData", Json::Value::Parse(item.Colors)}});
    }
    return categories;
}

Json::Value ReadRecord(const Call& call, const PlayerId& player, RecordArea area, const std::string& key) {
    const std::optional<std::string> text = call.Store.Record(player, area, key);
    return text ? Json::Value::Parse(*text) : Json::Value();
}

void SaveClientRecord(const Call& call, const std::string& key, const std::string& value) {
    if (key != "Session" && key != "Security") throw Refusal{BackendError::NotAllowed};
    if (value.size() > MaxClientRecordBytes) throw Refusal{BackendError::InvalidRequest};
    call.Store.SaveRecord(call.Caller, RecordArea::Public, key, value);
    // Another device is refused the account while this record is live, and each of its tries opens a session all the
    // same: those must never end the one that holds the account.
    if (key == "Session")
        call.Store.HoldAccount(call.Caller, NamesASession(value) ? std::optional(call.Ticket) : std::nullopt);
}

}  // namespace Server
