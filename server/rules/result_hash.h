// The hash by which a player vouches for a match result. One client proves it, another reports the figures, and the
// backend pays only when it gets the same number from them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace Rules {

inline constexpr std::uint32_t ResultHashMultiplier = 397;

constexpr std::int32_t MixResultHash(std::int32_t hash, std::int32_t value) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(hash) * ResultHashMultiplier) ^
                                     static_cast<std::uint32_t>(value));
}

constexpr std::int32_t TeamHash(std::int32_t idx, std::int32_t points, std::int32_t place) {
    return MixResultHash(MixResultHash(idx, points), place);
}

constexpr std::int32_t ResultHash(std::string_view modeKey, std::int32_t teamHash, std::int32_t kills,
                                  std::int32_t deaths, std::int32_t assists, std::int32_t objScore) {
    std::uint32_t modeHash = 2166136261u;  // FNV-1a: no seed, so every process agrees.
    for (const char letter : modeKey) modeHash = (modeHash ^ static_cast<std::uint8_t>(letter)) * 16777619u;

    auto hash = static_cast<std::int32_t>(static_cast<std::uint32_t>(teamHash) + modeHash);
    for (const std::int32_t value : {kills, deaths, assists, objScore}) hash = MixResultHash(hash, value);
    return hash;
}

}  // namespace Rules
