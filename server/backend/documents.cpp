/*
 * Loads the JSON documents into one Documents value and refuses to finish when they contradict
 * each other. Load passes each file to a reader through ReadDocument, which also returns the
 * compact text that goes into CommonData for clients. The order of loading matters: items are
 * checked against palettes and kits against items, so each must follow what it refers to. Checks
 * that span the score and reward files run at the end. The lookups below then serve the finished
 * data.
 */
#include "server/backend/documents.h"

#include <algorithm>
#include <functional>

#include "platform/base/files.h"
#include "platform/base/json/records.h"

namespace Server {
namespace {

constexpr const char* MainCatalog = "MainProductCatalog";

// Complaints raised inside a reader get the file's path from ReadDocument. The checks at the end
// of Load run outside it and so name their file themselves.
void Require(bool holds, const std::string& complaint) {
    if (!holds) throw Engine::InvalidDataError(complaint);
}

// The position found is used as a slot number or cast to an enumeration, so the order of `names`
// must match those numbers: "Floor" in {"Floating", "Ceil", "Floor", "Round"} gives 2. A value
// that is not text is read as the number itself.
int IndexOfName(const Json::Value& value, const std::vector<std::string>& names) {
    if (!value.IsString()) return value.AsInt();
    const auto found = std::ranges::find(names, value.AsString());
    Require(found != names.end(), "unknown name " + value.AsString());
    return static_cast<int>(found - names.begin());
}

Rules::Progression ReadProgression(const Json::Value& value) {
    // A bare number is short for a progression with only its Base set; the other fields keep their
    // defaults.
    if (value.IsNumber()) return {.Base = value.AsFloat()};
    Rules::Progression result;
    for (const auto& [name, member] : value.Members()) {
        if (name == "Base") result.Base = member.AsFloat();
        if (name == "Value") result.Value = member.AsFloat();
        if (name == "Coef") result.Coef = member.AsFloat();
        if (name == "Func") result.Func = static_cast<Rules::ProgressionFunc>(IndexOfName(member, {"Geo", "Exp"}));
        if (name == "Reduction") {
            result.Reduction =
                static_cast<Rules::ProgressionReduction>(IndexOfName(member, {"Floating", "Ceil", "Floor", "Round"}));
        }
    }
    return result;
}

void ReadTitle(Documents& documents, const Json::Value& title) {
    documents.TitleId = title.At("TitleId").AsString();
    for (const auto& [key, value] : title.At("Data").Members()) documents.TitleData[key] = value.AsText();
}

void ReadItems(Documents& documents, const Json::Value& categories) {
    for (const auto& [category, items] : categories.Members()) {
        // The slot follows from the category's place in this list, so "Ship" gives 4 and an
        // unlisted category stops the load. Slot 0 also means "not equipped" on an owned item,
        // which is why "None" comes first.
        const int slot = IndexOfName(category, {"None", "PrimaryWeapon", "SecondaryWeapon", "Avatar", "Ship"});
        for (const auto& [key, item] : items.Members()) {
            // CategoryOf finds an item by its key alone, so a key may stand in one category only.
            // The check has to precede the next line, which inserts the key.
            Require(!documents.CategoryOf(key), key + " is in two categories");
            ItemRule& rule = documents.Items[category][key];
            rule.Slot = slot;
            // Without a price in the game's money, UpgradePrice stays empty and UpgradeItem
            // refuses the item.
            if (const Json::Value& price = item["UpgradePrice"][MoneyCode]; !price.IsNull())
                rule.UpgradePrice = ReadProgression(price);
            for (const auto& [part, color] : item["ColoredData"].Members()) {
                const std::string& palette = color.At("Palette").AsString();
                Require(documents.Palettes.contains(palette), key + " uses the unknown palette " + palette);
                rule.ColoredParts.insert(Json::Value(part).AsInt());
                // InitializeUser grants these palettes at login, so that players own the palettes
                // their items' default colours come from.
                documents.StartPalettes.insert(palette);
            }
        }
    }
}

void ReadKits(Documents& documents, const Json::Value& kits) {
    Json::Populate(kits, documents.Kits);
    for (const auto& [key, kit] : documents.Kits) {
        // ChooseKit takes the category and the rule of each kit item without testing for absence,
        // and relies on this check.
        for (const std::string& item : kit.Items)
            Require(documents.CategoryOf(item).has_value(), key + " holds the unknown item " + item);
    }
}

void ReadBalance(Documents& documents, const Json::Value& balance) {
    documents.LevelExp = ReadProgression(balance.At("Levels"));
    documents.LevelRewards = ReadProgression(balance.At("LevelRewards"));
    Require(documents.LevelExp.At(1) > 0, "\"Levels\" must be positive");
}

void ReadDailyRewards(Documents& documents, const Json::Value& rewards) {
    Json::Populate(rewards, documents.DailyRewards);
    Require(!documents.DailyRewards.Days.empty(), "\"Days\" is empty");
}

void ReadCatalogs(Documents& documents, const Json::Value& catalogs) {
    // The catalogs are kept whole for clients, while Products holds the flat list that FindProduct
    // searches.
    documents.Catalogs = catalogs;
    Json::Populate(catalogs.At(MainCatalog), documents.Products);
    // No store of the game lists these; only the development scenes buy them.
    if (const Json::Value* tests = catalogs.Find("TestProductCatalog")) {
        // These are appended after the main catalog. FindProduct returns the first match, so the
        // main catalog wins when both hold a key.
        for (const Json::Value& product : tests->Items()) Json::Populate(product, documents.Products.emplace_back());
    }
}

// Answers the document as compact text.
std::string ReadDocument(const std::filesystem::path& file, const std::function<void(const Json::Value&)>& read) {
    // Any Engine::Error raised while reading, parsing or checking leaves as an InvalidDataError
    // with the path in front, so the message tells which document to mend.
    try {
        const std::optional<std::string> text = Engine::ReadFile(file);
        Require(text.has_value(), "cannot be read");
        const Json::Value document = Json::Value::ParseObject(*text);
        read(document);
        return document.ToString();
    } catch (const Engine::Error& error) {
        throw Engine::InvalidDataError(file.string() + ": " + error.what());
    }
}

}  // namespace

std::optional<std::int32_t> Product::MoneyPrice() const {
    const auto price = VirtualCurrencyPrices.find(MoneyCode);
    // A price alone is not enough: a product priced at 500 but tagged "Real" or "NotForPurchase"
    // still answers empty, and Charge then refuses to sell it.
    if (price == VirtualCurrencyPrices.end() || Tags.contains("Real") || Tags.contains("NotForPurchase"))
        return std::nullopt;
    return price->second;
}

Documents Documents::Load(const std::filesystem::path& folder) {
    Documents all;
    // `with` adapts a reader that needs the whole Documents, and `into` one that fills a single
    // field. Both capture by reference, so what they return must not outlive this call.
    const auto with = [&all](auto read) { return [&all, read](const Json::Value& value) { read(all, value); }; };
    const auto into = [](auto& target) {
        return [&target](const Json::Value& value) { Json::Populate(value, target); };
    };

    ReadDocument(folder / "title.json", with(ReadTitle));
    ReadDocument(folder / "catalogs.json", with(ReadCatalogs));
    ReadDocument(folder / "match_rewards.json", into(all.MatchRewards));
    all.CommonData["Palettes"] = ReadDocument(folder / "palettes.json", into(all.Palettes));
    all.CommonData["Items"] = ReadDocument(folder / "items.json", with(ReadItems));
    all.CommonData["ItemKit"] = ReadDocument(folder / "item_kits.json", with(ReadKits));
    all.CommonData["Balance"] = ReadDocument(folder / "balance.json", with(ReadBalance));
    all.CommonData["ScoreB"] = ReadDocument(folder / "score.json", into(all.Scores));
    all.CommonData["DRewards"] = ReadDocument(folder / "daily_rewards.json", with(ReadDailyRewards));
    // No rule reads the bot colours, so the reader is empty; the file must still parse, and its
    // text goes to clients.
    all.CommonData["BotColors"] = ReadDocument(folder / "bot_colors.json", [](const Json::Value&) {});
    // This waits until score.json is loaded, since the rewards were read before it and each mode's
    // ModeKey must have a score.
    for (const auto& [name, mode] : all.MatchRewards.Modes) {
        Require(all.Scores.contains(mode.ModeKey), "match_rewards.json: the mode " + name + " has no score");
        // With LeastSeconds above MostSeconds, say 300 against 200, no match of the mode could be
        // long enough to pay.
        Require(mode.MostSeconds > 0 && mode.FullBaseSeconds > 0 && mode.LeastSeconds > 0 &&
                    mode.LeastSeconds <= mode.MostSeconds,
                "match_rewards.json: the mode " + name + " must last a while");
    }
    const PayPace& pace = all.MatchRewards.MostPay;
    Require(pace.Seconds > 0 && pace.Money > 0 && pace.Exp > 0, "match_rewards.json: \"MostPay\" must be positive");
    return all;
}

// The pointer leads into Items and stays valid only as long as this Documents does; null means
// that the category or the key is unknown.
const ItemRule* Documents::FindItem(const std::string& category, const std::string& key) const {
    const auto items = Items.find(category);
    if (items == Items.end()) return nullptr;
    const auto item = items->second.find(key);
    return item == items->second.end() ? nullptr : &item->second;
}

std::optional<std::string> Documents::CategoryOf(const std::string& key) const {
    // Searches the categories one by one; ReadItems has made sure that at most one holds the key.
    for (const auto& [category, items] : Items) {
        if (items.contains(key)) return category;
    }
    return std::nullopt;
}

const Product* Documents::FindProduct(const std::string& key) const {
    const auto found = std::ranges::find(Products, key, &Product::ItemId);
    return found == Products.end() ? nullptr : &*found;
}

}  // namespace Server
