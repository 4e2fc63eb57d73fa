// The proof, issued by the backend and checked by the room service, that a connection belongs to a player.
// A token is its expiry and an HMAC-SHA256 over the player id, the application id and that expiry.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Server {

// Times are seconds since 1970.
class RoomTokens {
public:
    // With the key kept in the data folder, readable by its owner only. The first call makes it.
    static RoomTokens LoadOrCreate(const std::filesystem::path& dataFolder);
    // With a key that lasts as long as the object and its copies.
    static RoomTokens WithRandomKey();

    std::string Issue(std::string_view playerId, std::string_view appId, int64_t expiresAt) const;
    bool Verify(std::string_view token, std::string_view playerId, std::string_view appId, int64_t now) const;

private:
    explicit RoomTokens(std::string key) : _key(std::move(key)) {}

    std::string _key;
};

}
