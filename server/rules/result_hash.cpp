#include "server/rules/result_hash.h"

#include <algorithm>

#include "platform/base/digest.h"

namespace Rules {

// The mode key goes first with its length, so that no key can run into the numbers that follow it.
std::string ResultProof(const ResultFigures& figures) {
    std::string text = std::to_string(figures.ModeKey.size());
    text += ':';
    text += figures.ModeKey;
    for (const std::int32_t value : {figures.TeamIdx, figures.TeamPoints, figures.TeamPlace, figures.Kills,
                                     figures.Deaths, figures.Assists, figures.ObjScore}) {
        text += ';';
        text += std::to_string(value);
    }
    return Engine::ToHex(Engine::Sha256(Engine::AsBytes(text)));
}

bool IsResultProof(std::string_view text) {
    return text.size() == ResultProofLength &&
           std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace Rules
