// The proof by which a player vouches for a match result. One client proves its own figures, another reports them,
// and the backend pays only when the two agree. It is a SHA-256 digest of one canonical text of the figures, so that
// nobody who knows a player's proof can find other figures that match it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Rules {

struct ResultFigures {
    std::string_view ModeKey;
    std::int32_t TeamIdx = 0;
    std::int32_t TeamPoints = 0;
    std::int32_t TeamPlace = 0;
    std::int32_t Kills = 0;
    std::int32_t Deaths = 0;
    std::int32_t Assists = 0;
    std::int32_t ObjScore = 0;
};

inline constexpr std::size_t ResultProofLength = 64;

// Lower-case hexadecimal, `ResultProofLength` digits.
std::string ResultProof(const ResultFigures& figures);

// Whether the text has the form of a proof; it says nothing of whose figures it proves.
bool IsResultProof(std::string_view text);

}  // namespace Rules
