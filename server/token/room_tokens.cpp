/*
 * Makes and checks expiring tokens without storing any of them: the check issues the token again
 * from its key and the ids it is given, and compares the whole text. A token is therefore good
 * only under the key that made it.
 */
#include "server/token/room_tokens.h"

#include "platform/base/digest.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/format.h"
#include "platform/base/text.h"

namespace Server {

namespace {

constexpr size_t KeySize = 32;

}

RoomTokens RoomTokens::LoadOrCreate(const std::filesystem::path& dataFolder) {
    const std::string path = dataFolder / "room_token.key";
    if (!Engine::FileExists(path)) Engine::WriteFile(path, WithRandomKey()._key);
    // Read back even when just written, so that a new key passes the same size check as an old
    // one.
    std::optional<std::string> key = Engine::ReadFile(path);
    if (!key || key->size() != KeySize) {
        throw Engine::FileError("The token key " + path +
                                " is unreadable or damaged; delete it to have a new one made");
    }
    return RoomTokens(std::move(*key));
}

RoomTokens RoomTokens::WithRandomKey() { return RoomTokens(std::string(Engine::AsText(Engine::RandomBytes(KeySize)))); }

// With expiry 100, the ids ab and c sign 100:2:abc, while a and bc sign 100:1:abc.
std::string RoomTokens::Issue(std::string_view playerId, std::string_view appId, int64_t expiresAt) const {
    // The length keeps characters from being moved between the two ids.
    const std::string claim = Engine::Format("{0}:{1}:{2}{3}", expiresAt, playerId.size(), playerId, appId);
    return std::to_string(expiresAt) + "." +
           Engine::ToHex(Engine::HmacSha256(Engine::AsBytes(_key), Engine::AsBytes(claim)));
}

bool RoomTokens::Verify(std::string_view token, std::string_view playerId, std::string_view appId, int64_t now) const {
    // This expiry is the token's own claim until the comparison below proves it, since Issue signs
    // it too. At exactly that second the token is already refused.
    const auto expiresAt = Engine::ParseInteger<int64_t>(token.substr(0, token.find('.')));
    return expiresAt && now < *expiresAt &&
           Engine::SecretsEqual(Engine::AsBytes(token), Engine::AsBytes(Issue(playerId, appId, *expiresAt)));
}

}
