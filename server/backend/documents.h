// The game's data as the backend knows it: the JSON files of content/backend, read once at start.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/base/json/value.h"
#include "server/rules/progression.h"

namespace Server {

inline constexpr const char* MoneyCode = "GC";

struct ItemRule {
    int Slot = 0;
    std::optional<Rules::Progression> UpgradePrice;
    std::set<int> ColoredParts;
};

struct Product {
    struct Contents {
        std::vector<std::string> Items;
        std::map<std::string, std::int32_t> Currencies;
        void JsonFields(auto& field) {
            field("Items", Items);
            field("Currencies", Currencies);
        }
    };

    std::string ItemId;
    std::set<std::string> Tags;
    std::map<std::string, std::int32_t> VirtualCurrencyPrices;
    Contents Bundle;

    // Empty unless it is sold for the game's money.
    std::optional<std::int32_t> MoneyPrice() const;

    void JsonFields(auto& field) {
        field("ItemId", ItemId);
        field("Tags", Tags);
        field("VirtualCurrencyPrices", VirtualCurrencyPrices);
        field("Bundle", Bundle);
    }
};

struct Kit {
    std::uint16_t Money = 0;
    std::vector<std::string> Items;
    void JsonFields(auto& field) {
        field("Money", Money);
        field("Items", Items);
    }
};

struct ModeScore {
    float KillMtp = 0;
    float AssistMtp = 0;
    float ObjectiveSecMtp = 0;
    float WinMtp = 1;
    void JsonFields(auto& field) {
        field("KillMtp", KillMtp);
        field("AssistMtp", AssistMtp);
        field("ObjectiveSecMtp", ObjectiveSecMtp);
        field("WinMtp", WinMtp);
    }
};

struct DailyRewards {
    struct Day {
        std::int32_t Money = 0;
        void JsonFields(auto& field) { field("Money", Money); }
    };

    std::int32_t NextMin = 0;
    std::int32_t ResetMin = 0;
    std::vector<Day> Days;
    void JsonFields(auto& field) {
        field("NextMin", NextMin);
        field("ResetMin", ResetMin);
        field("Days", Days);
    }
};

// What a match of one mode can hold, by the room's mode name. A result that claims more is refused unread, since
// a lone player vouches for himself and two players of one owner vouch for each other.
struct MatchMode {
    std::string ModeKey;  // The score key that its results carry.
    // The longest a match of the mode can last, from the room's opening; a room that stays open longer claims no
    // more.
    std::int32_t MostSeconds = 0;
    // By statistic: the most that one minute of the match can bring. Absent is none at all.
    std::map<std::string, float> PerMinute;
    std::int32_t MostPlace = 1;
    // A match pays its base money and experience in full once the player has been in it this long, and a shorter
    // one that share of them.
    std::int32_t FullBaseSeconds = 1;
    // Less time in the room than this holds no match, however it is reported, and pays nothing.
    std::int32_t LeastSeconds = 1;
    void JsonFields(auto& field) {
        field("ModeKey", ModeKey);
        field("MostSeconds", MostSeconds);
        field("FullBaseSeconds", FullBaseSeconds);
        field("LeastSeconds", LeastSeconds);
        field("PerMinute", PerMinute);
        field("MostPlace", MostPlace);
    }
};

// How fast one account's matches may pay, whatever their lengths, modes and rooms: `Money` and `Exp` for each `Seconds`
// of real time in which it was in a room that no other match has paid for. It is what the best honest match pays.
struct PayPace {
    std::int32_t Seconds = 1;
    std::int32_t Money = 0;
    std::int32_t Exp = 0;
    void JsonFields(auto& field) {
        field("Seconds", Seconds);
        field("Money", Money);
        field("Exp", Exp);
    }
};

struct MatchRewards {
    float BaseMoney = 0;
    float MoneyPerScore = 0;
    float BaseExp = 0;
    // The most that one match counts, by statistic, however long it lasted.
    std::map<std::string, std::int32_t> Limits;
    std::map<std::string, MatchMode> Modes;
    PayPace MostPay;
    void JsonFields(auto& field) {
        field("BaseMoney", BaseMoney);
        field("MoneyPerScore", MoneyPerScore);
        field("BaseExp", BaseExp);
        field("Limits", Limits);
        field("Modes", Modes);
        field("MostPay", MostPay);
    }
};

struct Documents {
    // Throws, naming the file, when one is missing, malformed or names something that does not exist.
    static Documents Load(const std::filesystem::path& folder);

    const ItemRule* FindItem(const std::string& category, const std::string& key) const;
    // Item keys are unique across categories.
    std::optional<std::string> CategoryOf(const std::string& key) const;
    const Product* FindProduct(const std::string& key) const;

    // What clients download.
    std::string TitleId;
    std::map<std::string, std::string> TitleData;
    std::map<std::string, std::string> CommonData;
    Json::Value Catalogs;

    // What the rules read.
    std::map<std::string, std::map<std::string, ItemRule>> Items;
    std::map<std::string, std::vector<std::string>> Palettes;
    std::set<std::string> StartPalettes;  // Those that default colours come from.
    std::vector<Product> Products;
    std::map<std::string, Kit> Kits;
    std::map<std::string, ModeScore> Scores;
    Rules::Progression LevelExp;
    Rules::Progression LevelRewards;
    Server::DailyRewards DailyRewards;
    Server::MatchRewards MatchRewards;
};

}  // namespace Server
