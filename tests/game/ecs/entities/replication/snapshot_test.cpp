/*
 * Pins down the binary snapshots that carry entity state. SnapshotManager compares an entity with
 * the states already sent, marks states as added, changed or removed, and packs the marks with the
 * values; unpacking applies them to another entity. The fixture wraps the two halves in Delta()
 * and Receive(). Its sent list and dirty mask carry over from one Delta() to the next, so the
 * order of calls within a test matters.
 */
#include <gmock/gmock.h>

#include <deque>

#include "game/ecs/entities/replication/entity_state_groups_manager.h"
#include "game/ecs/entities/replication/snapshot_manager.h"
#include "game/ecs/entities/replication/static_net_state_cache.h"
#include "game/ecs/model/game/game_context.h"
#include "tests/support/log_capture.h"

namespace SnapshotTest {

using namespace GameCore::Entities::Network;
using namespace GameCore::Entities::Network::Snapshots;
using testing::ElementsAre;
using Bytes = std::vector<uint8_t>;

struct SnapshotsOfOneEntity : testing::Test {
    // Everything that changed since the last call, with these states counting as replaced.
    Bytes Delta(std::initializer_list<int> dirtyStates = {}) {
        // Additions and removals are found by comparison with the sent states; a replaced value is
        // reported through its bit here.
        for (const int idx : dirtyStates) dirty |= uint64_t{1} << idx;
        std::vector<SnapshotDeltaState> deltas(9);
        MessagePack::Buffer buffer;
        MessagePack::Writer writer(buffer);
        const bool changed = manager.MakeDeltaSnapshot(sender, sent, dirty, deltas);
        // Packing writes a byte even when nothing changed, and its result must agree with that of
        // MakeDeltaSnapshot().
        EXPECT_EQ(manager.PackDeltaSnapshot(sender, deltas, writer), changed);
        return buffer.ToVector();
    }

    void Receive(const Bytes& bytes) {
        MessagePack::Reader reader(bytes);
        manager.UnpackSnapshot(receiver, reader);
        // Leftover bytes would mean that reading fell out of step with the layout.
        EXPECT_TRUE(reader.End());
    }

    void FillSender() {
        sender.AddPrimaryWeaponEquipment(200);
        sender.AddSecondWeaponEquipment(1);
        sender.AddNetworkPosition({1, 0, -2});
        sender.AddNetworkVelocity(7, 4);
        sender.AddNetworkTransformTime(1.5f);
        sender.AddNetworkLookDirection(9);
        sender.AddCharacterPresetId(300);
        sender.SetIsCharacter(true);
    }

    ::Entities::Synchronizers::StaticNetStateCache cache;
    SnapshotManager<GameEntity> manager{cache};
    GameContext game;
    GameEntity& sender = game.CreateEntity();
    GameEntity& receiver = game.CreateEntity();
    std::vector<SnapshotState> sent = std::vector<SnapshotState>(9);
    uint64_t dirty = 0;
};

TEST_F(SnapshotsOfOneEntity, HaveFixedBytesAndRebuildTheEntity) {
    FillSender();
    const Bytes bytes = Delta();

    // 0x07 announces sub-blocks 0 to 2 of four states each. A sub-block starts with two bits per
    // state, lowest first, where 3 means added: 0xFF adds states 0 to 3, and 0xCF adds 4, 5 and 7
    // but not 6, which FillSender() leaves unset. The final 0x03 adds state 8, a flag without
    // value bytes.
    EXPECT_EQ(bytes, (Bytes{0x07, 0xFF, 0xCC, 0xC8, 0x01, 0x93, 0xCA, 0x3F, 0x80, 0,    0,    0xCA, 0,
                            0,    0,    0,    0xCA, 0xC0, 0,    0,    0,    0x07, 0xCA, 0x40, 0x80, 0,
                            0,    0xCF, 0xCA, 0x3F, 0xC0, 0,    0,    0x09, 0xCD, 0x01, 0x2C, 0x03}));
    Receive(bytes);
    EXPECT_EQ(receiver.Mask(), sender.Mask());
    EXPECT_EQ(receiver.networkPosition().Position, Engine::Vector3(1, 0, -2));
    EXPECT_EQ(receiver.networkVelocity().ZipDir, 7);
    EXPECT_EQ(receiver.networkVelocity().SqrMagnitude, 4);
}

TEST_F(SnapshotsOfOneEntity, CarryOnlyWhatChanged) {
    // State 0 is marked as replaced but is absent and was not sent before, so there is nothing to
    // report.
    EXPECT_EQ(Delta({0}), Bytes{0x00});

    sender.SetIsCharacter(true);
    EXPECT_EQ(Delta(), (Bytes{0x04, 0x03}));

    sender.AddPrimaryWeaponEquipment(5);
    // A new state is sent as added (3) even with its dirty bit set. Later a replacement is sent as
    // 2 with the value, and a removal as 1 without one.
    EXPECT_EQ(Delta({0}), (Bytes{0x01, 0x03, 0x05}));

    sender.ReplacePrimaryWeaponEquipment(1);
    EXPECT_EQ(Delta({0}), (Bytes{0x01, 0x02, 0x01}));
    // The previous call used up the dirty bit; otherwise the value would be sent again.
    EXPECT_EQ(Delta(), Bytes{0x00});

    sender.RemovePrimaryWeaponEquipment();
    sender.SetIsCharacter(false);
    EXPECT_EQ(Delta({0}), (Bytes{0x05, 0x01, 0x01}));
    EXPECT_EQ(Delta(), Bytes{0x00});
}

TEST_F(SnapshotsOfOneEntity, ThatContradictTheReceiverOnlyWarn) {
    Testing::LogCapture log;
    // The bytes below contradict this setup: 0x0D removes state 0, which is absent, and adds state
    // 1, which is present and still takes the new value 2. The last 0xFD removes state 8, and its
    // upper bits name states past the table.
    receiver.AddSecondWeaponEquipment(1);
    receiver.SetIsCharacter(true);

    // Besides: bits for sub-blocks and states beyond the table.
    Receive({0xFD, 0x0D, 0x02, 0xFD});

    EXPECT_EQ(receiver.secondWeaponEquipment().UsedSlot, 2);
    EXPECT_FALSE(receiver.isCharacter());
    EXPECT_THAT(log.Warnings,
                ElementsAre(testing::HasSubstr("Already removed state"), testing::HasSubstr("Already has state")));
}

TEST_F(SnapshotsOfOneEntity, CutAnywhereFailAndLeaveNoHalfReadState) {
    FillSender();
    const Bytes whole = Delta();
    for (size_t length = 0; length < whole.size(); ++length) {
        GameEntity& entity = game.CreateEntity();
        MessagePack::Reader reader({whole.data(), length});
        EXPECT_THROW(manager.UnpackSnapshot(entity, reader), MessagePack::Error) << length;
        // The position ends at byte 21, after 6 bytes up to its array mark and three floats of 5
        // bytes. A shorter cut must not leave the component behind.
        EXPECT_EQ(entity.hasNetworkPosition(), length >= 21) << length;
    }
}

TEST_F(SnapshotsOfOneEntity, NameStatesByTheirPlaceInTheTable) {
    using Velocity = ::Entities::Components::Common::WorldTransforms::Remote::NetworkVelocityComponent;
    EXPECT_EQ((cache.GetStateIdx<GameEntity, Velocity>()), 3);
    // A type or component id that is not in the table gives -1, whereas an index outside it
    // throws.
    EXPECT_EQ((cache.GetStateIdx<Ecs::Entity, Velocity>()), -1);
    EXPECT_EQ(manager.MapComponentIdToIdx(70), 2);
    EXPECT_EQ(manager.MapComponentIdToIdx(0), -1);
    EXPECT_THAT([&] { manager.MapIdxToComponentId(9); },
                testing::ThrowsMessage<Engine::ArgumentOutOfRangeError>("idx (9) must be in range [0; 8]"));
}

TEST_F(SnapshotsOfOneEntity, TravelInGroupsByTagAndReliability) {
    const EntityStateGroupsManager<GameEntity> groups(cache);
    using testing::FieldsAre;
    EXPECT_THAT(groups.GetReliableGroup(), FieldsAre(0u, ElementsAre(6, 7, 8), true));
    EXPECT_THAT(groups.GetUnreliableGroup(), FieldsAre(0u, ElementsAre(), false));
    ASSERT_THAT(groups.GetGroupWithTags(), ElementsAre(FieldsAre(0x33DCC895u, ElementsAre(0, 1), true),
                                                       FieldsAre(0xF543030Eu, ElementsAre(2, 3, 4, 5), false)));

    std::vector<SnapshotDeltaState> deltas(9);
    // State 2 belongs to the second tagged group, so that one reports a change and the first does
    // not; a removal counts as a change.
    deltas[2] = SnapshotDeltaState::Removed;
    EXPECT_FALSE(groups.GetGroupWithTags()[0].HasChanges(deltas));
    EXPECT_TRUE(groups.GetGroupWithTags()[1].HasChanges(deltas));
}

// Forty flags, to reach a second block.
struct WideTable : IStateCache {
    struct Flag : Ecs::IComponent {};
    struct FlagSync : StateSyncBase<GameEntity, Flag> {
        using StateSyncBase::StateSyncBase;
        void Serialize(const Flag&, MessagePack::Writer&) const override {}
        void Deserialize(Flag&, MessagePack::Reader&) const override {}
    };

    WideTable() {
        // Table keeps pointers into Syncs. A deque leaves its elements in place while growing at
        // the end, whereas a vector could move them.
        for (uint16_t id = 0; id < 40; ++id) Table.push_back(&Syncs.emplace_back("", true, id));
    }

    const void* FindTable(const std::type_info&) const override { return &Table; }

    std::deque<FlagSync> Syncs;
    StateTable<GameEntity> Table;
};

TEST_F(SnapshotsOfOneEntity, WithMoreThan32StatesHaveASecondBlock) {
    const WideTable table;
    const SnapshotManager<GameEntity> wide(table);
    std::vector<SnapshotDeltaState> deltas(40);
    // State 37 is in the second block of 32, in sub-block 1 there (0x02), as its second state, so
    // the code 1 for removed is shifted by two bits (0x04). The unchanged first block still takes
    // its 0x00.
    deltas[37] = SnapshotDeltaState::Removed;
    MessagePack::Buffer buffer;
    MessagePack::Writer writer(buffer);
    receiver.AddItemId({});

    wide.PackDeltaSnapshot(sender, deltas, writer);
    MessagePack::Reader reader(buffer.Written());
    wide.UnpackSnapshot(receiver, reader);

    EXPECT_EQ(buffer.ToVector(), (Bytes{0x00, 0x02, 0x04}));
    EXPECT_FALSE(receiver.HasComponent(37));
}

}
