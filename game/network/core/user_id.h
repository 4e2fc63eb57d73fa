// The name of a participant of a room, of a bot, or of the room itself.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/enum_names.h"
#include "platform/base/event.h"
#include "platform/base/msgpack/buffer.h"

namespace GameCore::Network {

enum class UserTag : uint8_t { System = 0, Player = 1, Bot = 2, Inspector = 3 };
ENUM_NAMES(UserTag, System, Player, Bot, Inspector)

// Ordered by kind, then by number. A player's number is its actor number in the room.
struct UserId {
    constexpr UserId() = default;
    constexpr UserId(UserTag tag, int id) : Tag(tag), Id(id) {}

    constexpr auto operator<=>(const UserId&) const = default;
    constexpr bool Equals(UserId other) const { return *this == other; }
    constexpr int CompareTo(UserId other) const { return *this < other ? -1 : *this > other ? 1 : 0; }
    constexpr int GetHashCode() const { return Id ^ (static_cast<int>(Tag) * 397); }
    std::string ToString() const;

    UserTag Tag = UserTag::System;
    int Id = 0;
};

struct UserIdComparer {
    static const UserIdComparer Instance;

    constexpr bool Equals(UserId x, UserId y) const { return x == y; }
    constexpr int GetHashCode(UserId user) const { return user.GetHashCode(); }
};
inline constexpr UserIdComparer UserIdComparer::Instance{};

namespace Delegates {
using UserAction = Engine::Event<UserId>;
using UserChangeAction = Engine::Event<UserId, UserId>;  // The old user, then the new.
}

}

template <>
struct std::hash<GameCore::Network::UserId> {
    size_t operator()(GameCore::Network::UserId user) const { return static_cast<uint32_t>(user.GetHashCode()); }
};

namespace MessagePack {

class Reader;
class Writer;

namespace Formatters::GameCore::Network {

// An array of the tag and the number. Missing elements keep their defaults and surplus ones are skipped.
struct UserIdFormatter {
    static void Serialize(Writer& writer, ::GameCore::Network::UserId value);
    static ::GameCore::Network::UserId Deserialize(Reader& reader);
};

}

template <>
struct Formatter<GameCore::Network::UserId> : Formatters::GameCore::Network::UserIdFormatter {};

}
