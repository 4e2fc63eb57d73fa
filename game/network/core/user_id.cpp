/*
 * Prints a UserId and carries it through MessagePack as a two-element array, tag first, which the
 * reader takes back in the same order.
 */
#include "game/network/core/user_id.h"

#include "platform/base/format.h"
#include "platform/base/msgpack/reader.h"
#include "platform/base/msgpack/writer.h"

namespace GameCore::Network {

std::string UserId::ToString() const { return Engine::Format("{0}: {1}, {2}: {3}", "Tag", Tag, "Id", Id); }

}

namespace MessagePack::Formatters::GameCore::Network {

using ::GameCore::Network::UserId;
using ::GameCore::Network::UserTag;

void UserIdFormatter::Serialize(Writer& writer, UserId value) {
    writer.WriteArrayHeader(2);
    writer.WriteAll(value.Tag, value.Id);
}

UserId UserIdFormatter::Deserialize(Reader& reader) {
    // Nil is refused, not read as the default System user 0.
    if (reader.TryReadNil()) throw Engine::InvalidOperationError("typecode is null, struct not supported");

    const int count = reader.ReadArrayHeader();
    UserId user;
    if (count > 0) user.Tag = reader.Read<UserTag>();
    if (count > 1) user.Id = reader.ReadInt32();
    // Leaves the reader just past the array, ready for the next value.
    for (int i = 2; i < count; ++i) reader.Skip();
    return user;
}

}
