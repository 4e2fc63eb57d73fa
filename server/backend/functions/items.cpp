/*
 * Serves the requests that choose a kit, buy, upgrade, equip and recolour items, and buy palettes.
 * A change looks up the item and its rule, checks the client's claims against them, takes the
 * money where there is a price, and only then saves. Lists are worked through in order against the
 * store, so an entry sees the effects of those before it, and a refusal at any entry undoes the
 * whole request. The helpers signal refusal by throwing, so the code after them can rely on what
 * they checked.
 */
#include <cmath>

#include "platform/base/json/records.h"
#include "server/backend/belongings.h"
#include "server/backend/functions/functions.h"

namespace Server::Functions {
namespace {

// Kept in the Internal area, this record holds the chosen kit; its presence alone means that the
// choice has been made.
constexpr const char* KitRecord = "ItemKit";
constexpr std::size_t MaxPlayersAsked = 64;
constexpr int MaxItemLevel = 65535;  // Clients hold levels in 16 bits.

// The client believes something that is not so; the error makes it load everything again.
void RequireAgreement(bool holds) {
    if (!holds) throw FunctionRefusal{FunctionCode::Failed};
}

void RequireFound(bool found) {
    if (!found) throw FunctionRefusal{FunctionCode::ItemNotFound};
}

// Clients merge and never remove, so every change is answered with all that the caller owns.
std::string CallerItems(const Call& call) {
    return Json::Value::Object({{call.Caller, DescribeItems(call.Store.Items(call.Caller))}}).ToString();
}

// Item is a copy, so a change to it counts only after SaveItem. Rule refers into the loaded
// documents.
struct Holding {
    OwnedItem Item;
    const ItemRule& Rule;
};

Holding HeldItem(const Call& call, const Json::Value& entry, std::string_view keyMember) {
    const std::string& category = entry.At("CategoryKey").AsString();
    const std::string& key = entry.At(keyMember).AsString();
    const ItemRule* rule = call.Documents.FindItem(category, key);
    const std::optional<OwnedItem> item = call.Store.FindItem(call.Caller, category, key);
    // Both must be present before the dereferences below. An item that does not exist and one the
    // caller does not own get the same answer.
    RequireFound(rule && item);
    return {*item, *rule};
}

// Empty both for an unknown product and for one not sold for the game's money; Charge refuses
// either.
std::optional<std::int32_t> CatalogPrice(const Call& call, const std::string& key) {
    const Product* product = call.Documents.FindProduct(key);
    return product ? product->MoneyPrice() : std::nullopt;
}

// The player pays only what both sides take to be the price.
void Charge(const Call& call, const Json::Value& transaction, std::optional<std::int32_t> price, int level) {
    // An empty price equals no number, so it fails here and the dereference below always has a
    // value. The level is compared too, which catches a client that is out of step about the item.
    RequireAgreement(transaction.At("CurrencyKey").AsString() == MoneyCode &&
                     price == transaction.At("Price").AsInt() && level == transaction.At("Lvl").AsInt());
    if (!TrySpend(call, *price)) throw FunctionRefusal{FunctionCode::NotEnoughMoney};
}

void BuyItem(const Call& call, const Json::Value& transaction) {
    const OwnedItem item{transaction.At("CategoryKey").AsString(), transaction.At("ProductKey").AsString()};
    RequireFound(call.Documents.FindItem(item.Category, item.Key));
    // Saving a fresh item over an owned one would reset its level and colours, so a second
    // purchase is refused.
    RequireAgreement(!call.Store.FindItem(call.Caller, item.Category, item.Key));
    Charge(call, transaction, CatalogPrice(call, item.Key), item.Level);
    call.Store.SaveItem(call.Caller, item);
}

void UpgradeItem(const Call& call, const Json::Value& transaction) {
    auto [item, rule] = HeldItem(call, transaction, "ProductKey");
    // The level is tested before it rises: 65534 may still become 65535, and 65535 is refused.
    RequireAgreement(rule.UpgradePrice && item.Level < MaxItemLevel);
    // The price is that of the current level, rounded up: 120.2 costs 121.
    const std::int32_t price = WholeAmount(std::ceil(rule.UpgradePrice->At(item.Level)));
    // The client names the level it will reach, so the level rises before the comparison. Going
    // from 3 to 4, the price is taken at 3 and "Lvl" must be 4. The raised level is then what gets
    // saved.
    Charge(call, transaction, price, ++item.Level);
    call.Store.SaveItem(call.Caller, item);
}

void ChangeColor(const Call& call, const Json::Value& change) {
    auto [item, rule] = HeldItem(call, change, "ProductKey");
    const int part = change.At("ColoredPartIdx").AsInt();
    const int index = change.At("ColorIdx").AsInt();
    const auto palette = call.Documents.Palettes.find(change.At("Palette").AsString());
    // The test for an unknown palette comes first, because the second half dereferences the
    // iterator.
    RequireFound(palette != call.Documents.Palettes.end() && OwnsPalette(call, palette->first));
    // The index must lie within the palette: one of 5 colours takes 0 to 4.
    RequireFound(rule.ColoredParts.contains(part) && index >= 0 && index < std::ssize(palette->second));

    Json::Value colors = Json::Value::Parse(item.Colors);
    // Colours are keyed by the part's number as text. Only this part's entry is replaced, and the
    // others stay as they were.
    colors[std::to_string(part)] = Json::Value::Object({{"Palette", palette->first}, {"ColorIdx", index}});
    item.Colors = colors.ToString();
    call.Store.SaveItem(call.Caller, item);
}

}  // namespace

std::string CheckKit(const Call& call) {
    const auto kit = call.Store.Record(call.Caller, RecordArea::Internal, KitRecord);
    RequireFound(kit.has_value());
    return *kit;
}

std::string ChooseKit(const Call& call) {
    const auto kit = call.Documents.Kits.find(call.Text("ItemKit"));
    RequireFound(kit != call.Documents.Kits.end());
    // A kit brings money, so it can be chosen only once; the record saved at the end is what
    // blocks a second choice.
    RequireAgreement(!call.Store.Record(call.Caller, RecordArea::Internal, KitRecord));

    for (const std::string& key : kit->second.Items) {
        const std::string category = call.Documents.CategoryOf(key).value();
        // An item that the caller already owns keeps its level and colours, and is only put in its
        // slot.
        OwnedItem item = call.Store.FindItem(call.Caller, category, key).value_or(OwnedItem{category, key});
        item.Slot = call.Documents.FindItem(category, key)->Slot;
        call.Store.SaveItem(call.Caller, item);
    }
    AddMoney(call, call.Caller, kit->second.Money);
    const std::string record = Json::Serialize(kit->second);
    call.Store.SaveRecord(call.Caller, RecordArea::Internal, KitRecord, record);
    return record;
}

std::string GetOwnItems(const Call& call) {
    const Json::Value players = Json::Value::ParseObject(call.Text("PlayerRequest"));
    // The request has the form of a question about several players, but only the caller's own id
    // is accepted. GetEquipment serves other players' items.
    if (players.Size() != 1 || !players.Contains(call.Caller)) throw Refusal{BackendError::NotAllowed};
    return CallerItems(call);
}

std::string GetEquipment(const Call& call) {
    const std::vector<Json::Value>& ids = call.Parameters.At("PlayerIds").Items();
    // Each id costs several reads of the store, so the count is bounded before the first one.
    if (ids.size() > MaxPlayersAsked) throw Refusal{BackendError::InvalidRequest};

    Json::Value players = Json::Value::Object();
    for (const Json::Value& id : ids) {
        // An unknown id is left out of the answer, so one missing player does not spoil the
        // request for the rest.
        if (!call.Store.FindPlayer(id.AsString())) continue;
        std::vector<OwnedItem> items = call.Store.Items(id.AsString());
        // Slot 0 marks an item that is owned but not equipped; others are shown only what is
        // equipped.
        std::erase_if(items, [](const OwnedItem& item) { return item.Slot == 0; });
        players[id.AsString()] = DescribeItems(items);
    }
    return players.ToString();
}

std::string Equip(const Call& call) {
    for (const Json::Value& entry : call.Parameters.At("InventoryItems").Items()) {
        auto [item, rule] = HeldItem(call, entry, "ItemKey");
        item.Slot = entry.At("SlotId").AsInt();
        // An item goes into its category's slot or, with 0, is taken off; no other slot is
        // accepted.
        RequireAgreement(item.Slot == 0 || item.Slot == rule.Slot);
        call.Store.SaveItem(call.Caller, item);
    }
    return CallerItems(call);
}

std::string BuyAndUpgrade(const Call& call) {
    // Since each entry is saved before the next is read, one request can buy an item and then
    // upgrade it, and the money left over limits the later entries.
    for (const Json::Value& transaction : call.Parameters.At("Transactions").Items()) {
        if (transaction.At("UpgradeState").AsBool())
            UpgradeItem(call, transaction);
        else
            BuyItem(call, transaction);
    }
    return CallerItems(call);
}

std::string ChangeColors(const Call& call) {
    for (const Json::Value& change : call.Parameters.At("Changes").Items()) ChangeColor(call, change);
    return CallerItems(call);
}

std::string ResetColors(const Call& call) {
    OwnedItem item = HeldItem(call, call.Parameters, "ProductKey").Item;
    // An empty object holds no chosen colours for any part.
    item.Colors = "{}";
    call.Store.SaveItem(call.Caller, item);
    return CallerItems(call);
}

std::string BuyPalettes(const Call& call) {
    for (const Json::Value& transaction : call.Parameters.At("Palettes").Items()) {
        const std::string& palette = transaction.At("ProductKey").AsString();
        RequireFound(transaction.At("CategoryKey").AsString() == "Palettes" &&
                     call.Documents.Palettes.contains(palette));
        // A palette listed twice in one request is refused here at its second entry, because the
        // first has already been granted.
        RequireAgreement(!OwnsPalette(call, palette));
        // Palettes have no levels, so the client must send 0 as "Lvl".
        Charge(call, transaction, CatalogPrice(call, palette), 0);
        GrantPalette(call, palette);
    }
    return OwnedPalettes(call).ToString();
}

}  // namespace Server::Functions
