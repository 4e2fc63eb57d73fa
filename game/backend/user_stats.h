// One player's figures from a match. Their proof hash is what the backend compares before it pays.
#pragma once

#include <cstdint>
#include <string>

namespace GameCore::Backend::GameStatistics {

struct TeamStat {
    std::int32_t GetHashCode() const;
    std::string ToString() const;
    bool operator==(const TeamStat&) const = default;
    void JsonFields(auto& field) {
        field("Idx", Idx);
        field("Points", Points);
        field("Place", Place);
    }

    std::int32_t Idx = 0;
    std::int32_t Points = 0;
    std::int32_t Place = 0;  // 1 wins.
};

struct UserStats {
    // A digest of every figure: the same on every client, and no other figures give it.
    std::string ProofHash() const;
    // The proof's first 32 bits.
    std::int32_t GetHashCode() const;
    std::string ToString() const;
    bool operator==(const UserStats&) const = default;
    void JsonFields(auto& field) {
        field("ModeKey", ModeKey);
        field("TeamStat", TeamStat);
        field("Kills", Kills);
        field("Deaths", Deaths);
        field("Assists", Assists);
        field("ObjScore", ObjScore);
    }

    std::string ModeKey;  // The mode's score key.
    GameStatistics::TeamStat TeamStat;
    std::int32_t Kills = 0;
    std::int32_t Deaths = 0;
    std::int32_t Assists = 0;
    std::int32_t ObjScore = 0;
};

}  // namespace GameCore::Backend::GameStatistics
