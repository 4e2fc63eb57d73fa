// The backend's record of the player's last match: the result and what it paid. Read with Json::Deserialize.
#pragma once

#include <string>
#include <vector>

#include "platform/base/ordered_map.h"

namespace GameCore::DataContexts::GameResult {

// Mirrors the backend's JSON for a finished match as plain structs. Each struct lists its keys and
// members in JsonFields, which takes any visitor, and the nested structs are reached through the
// fields of LastGameData. A new member needs a line in JsonFields as well, or it is not passed to
// the visitor.
struct CurrencyData {
    void JsonFields(auto& field) {
        field("CurrencyKey", CurrencyKey);
        field("Amount", Amount);
    }

    std::string CurrencyKey;
    float Amount = 0;
};

struct ExperienceData {
    void JsonFields(auto& field) {
        field("Exp", Exp);
        field("ExpDetailed", ExpDetailed);
    }

    int Exp = 0;
    Engine::OrderedMap<std::string, int> ExpDetailed;  // "ExpBase", "ExpByKills", "ExpByObjective", "ExpByAssists".
};

struct RewardsData {
    void JsonFields(auto& field) {
        field("SessionCurrency", SessionCurrency);
        field("LevelCurrency", LevelCurrency);
        field("Experience", Experience);
        field("Doubled", Doubled);
    }

    // Order matters: ToString reports the first entry as the match's money.
    std::vector<CurrencyData> SessionCurrency;
    std::vector<CurrencyData> LevelCurrency;  // For the levels gained in the match.
    ExperienceData Experience;
    bool Doubled = false;
};

struct LastGameData {
    std::string ToString() const;
    // The strings are the keys in the JSON, so renaming a member is harmless as long as its string
    // stays.
    void JsonFields(auto& field) {
        field("SessionKey", SessionKey);
        field("ModeKey", ModeKey);
        field("TeamPlace", TeamPlace);
        field("TeamIdx", TeamIdx);
        field("TeamPoints", TeamPoints);
        field("Statistics", Statistics);
        field("Rewards", Rewards);
    }

    std::string SessionKey;
    std::string ModeKey;
    // The initial 0 is not a win, so ToString does not report an unfilled record as won.
    int TeamPlace = 0;  // 1 won.
    int TeamIdx = 0;
    int TeamPoints = 0;
    Engine::OrderedMap<std::string, float> Statistics;
    RewardsData Rewards;
};

}
