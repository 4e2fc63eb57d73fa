/*
 * Computes CRC-32 keys for text, and keeps those of lower-cased names in a map so that a repeated
 * lookup skips the hashing.
 */
#include "game/core/text/hash_utility.h"

#include <string>
#include <unordered_map>

#include "platform/base/digest.h"
#include "platform/base/text.h"

namespace Utility::Cryptography {
namespace {

// Lets the memo be searched without making a string.
struct AnyTextHash : std::hash<std::string_view> {
    using is_transparent = void;
};

}

uint32_t HashUtility::GetHashKeyCached(std::string_view key) {
    // Entries are filed under the spelling given, so "Jump" and "jump" take two entries holding
    // the same hash.
    static std::unordered_map<std::string, uint32_t, AnyTextHash, std::equal_to<>> KeyHashes;
    if (const auto known = KeyHashes.find(key); known != KeyHashes.end()) return known->second;
    return KeyHashes.emplace(key, HashCrc32(Engine::ToLower(key))).first->second;
}

uint32_t HashUtility::HashCrc32(std::string_view value) { return Engine::Crc32(Engine::AsBytes(value)); }

}
