/*
 * Pins the exact MessagePack bytes of user ids and packed values, together with the limits of the
 * payload buffer, the user state flags and the slot configuration. The byte tests compare what the
 * writer produced with literal bytes, so a changed encoding fails even if reader and writer still
 * agree. The other tests check sizes, events and refused arguments on the objects themselves.
 */
#include <gtest/gtest.h>

#include "game/network/core/network_buffer_writer.h"
#include "game/network/core/raw_channel_extensions.h"
#include "game/network/core/slot_id.h"
#include "game/network/core/user_state.h"

namespace GameCore::Network {
namespace {

using Buffers::NetworkBufferWriter;
using ByteList = std::vector<uint8_t>;

ByteList Copy(MessagePack::Bytes bytes) { return {bytes.begin(), bytes.end()}; }

TEST(UserIdWireForm, IsFixedAndReadLeniently) {
    EXPECT_EQ(Copy(NetworkBufferWriter::Payload(UserId(UserTag::Player, 5), UserId(UserTag::Bot, 300),
                                                UserId(UserTag::System, -1))),
              (ByteList{0x92, 1, 5, 0x92, 2, 0xcd, 1, 0x2c, 0x92, 0, 0xff}));

    // The extra 7 of the first array is skipped, the missing id of the second reads as 0, and nil
    // throws. The second read also proves that the first consumed its whole array.
    const ByteList bytes{0x93, 1, 5, 7, 0x91, 2, 0xc0};
    MessagePack::Reader reader(bytes);
    EXPECT_EQ(reader.Read<UserId>(), UserId(UserTag::Player, 5));
    EXPECT_EQ(reader.Read<UserId>(), UserId(UserTag::Bot, 0));
    EXPECT_THROW(reader.Read<UserId>(), Engine::InvalidOperationError);
}

TEST(PackedValues, HaveFixedBytes) {
    auto buffer = NetworkBufferWriter::Create(0);
    MessagePack::Writer writer(buffer);
    Buffers::RawChannelVessinExtensions::WritePackedDirectionToUint16(writer, {1, 0, 0});
    Buffers::RawChannelVessinExtensions::WriteCompressedQuaternionToUInt32(writer, {1, 0, 0, 0});
    EXPECT_EQ(Copy(buffer.WrittenSpan()), (ByteList{0xcc, 0xff, 0xce, 0xe0, 0x08, 0x02, 0x00}));
}

TEST(PayloadBuffer, GrowsByPowersOfTwoUpToItsLimit) {
    // 1025 is just past 1024 and gets 2048; 40000 would round up to 65536, over the limit, and
    // gets 65535.
    for (const auto& [need, capacity] : {std::pair{4, 16}, {1025, 2048}, {40000, 65535}, {65535, 65535}}) {
        EXPECT_EQ(std::ssize(NetworkBufferWriter::Create(3).GetSpan(need)), capacity);
    }
    auto buffer = NetworkBufferWriter::Create(3);
    EXPECT_THROW(buffer.GetSpan(65536), Engine::NotSupportedError);
    buffer.Dispose();
    EXPECT_THROW(buffer.Reset(), Engine::ObjectDisposedError);
    EXPECT_TRUE(buffer.IsDisposed());
}

TEST(UserStateFlags, RaiseOnlyEffectiveChanges) {
    UserState state({UserTag::Player, 1}, UserStates::Online | UserStates::Local);
    const Engine::Tracked owner;
    std::vector<UserStates> seen;
    state.StateChanged.Add(owner, [&](const UserState& changed) { seen.push_back(changed.State()); });
    // Online is already set, so nothing is raised; Switch then clears Local, and the handler sees
    // the state after the change.
    state.SwitchOn(UserStates::Online);
    state.Switch(UserStates::Local);
    EXPECT_EQ(seen, std::vector{UserStates::Online});
}

TEST(SlotLayout, NeedsPowersOfTwo) {
    // 32 and 2 are both powers of two and still refused, so the player count has an upper bound
    // too; {4, 8} has more teams than players.
    for (const auto& [players, teams] : {std::pair{32, 2}, {12, 2}, {0, 1}, {8, 3}, {4, 8}, {8, 0}}) {
        EXPECT_THROW(SlotManagerConfig(players, teams), Engine::ArgumentOutOfRangeError) << players << " " << teams;
    }
    EXPECT_NO_THROW(SlotManagerConfig(1, 1));
}

}
}
