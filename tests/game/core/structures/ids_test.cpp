/*
 * Tests providers that hand out ids and take them back, covering the order of reuse, double frees
 * and exhaustion.
 */
#include <gtest/gtest.h>

#include "game/core/ids/tagged_id_provider.h"

namespace Utility::Ids {

TEST(IdProvider, ReusesFreedIdsOldestFirst) {
    IdProviderUshort ids(5);
    for (const int expected : {5, 6, 7}) EXPECT_EQ(ids.Allocate(), expected);
    ids.Free(6);
    ids.Free(5);
    EXPECT_THROW(ids.Free(5), Engine::InvalidOperationError);
    for (const int expected : {6, 5, 8}) EXPECT_EQ(ids.Allocate(), expected);
}

TEST(IdProvider, RecalculationQueuesTheGapsAndSkipsOneId) {
    IdProviderUshort ids(1);
    ids.RecalculateIds({7, 3});
    EXPECT_TRUE(ids.CheckInUse(3));
    // 3 and 7 are in use, so the gaps below 7 come first; fresh ids go on at 9, leaving out 8.
    for (const int expected : {1, 2, 4, 5, 6, 9}) EXPECT_EQ(ids.Allocate(), expected);
}

TEST(TaggedIdProvider, AFreedIdWaitsForTheNextPass) {
    TaggedIdProvider<uint16_t> ids(2, 4, 0.6f);
    EXPECT_EQ(ids.ChunkSize(), 105);
    // The tag 2 fills the top four bits, which leaves 0x2001 to 0x2FFF, 4095 ids; 0x2000 is not
    // one of them.
    EXPECT_FALSE(ids.InRange(0x2000));
    EXPECT_TRUE(ids.InRange(0x2FFF));

    for (int expected = 0x2001; expected <= 0x2069; ++expected) ASSERT_EQ(ids.Allocate(), expected);
    ids.Free(0x2002);
    EXPECT_THROW(ids.Free(0x2002), Engine::InvalidOperationError);
    EXPECT_THROW(ids.Free(0x3001), Engine::InvalidOperationError);
    EXPECT_TRUE(ids.CheckInUse(0x2001));

    // The freed 0x2002 comes back only after the pass has reached 0x2FFF.
    for (int expected = 0x206A; expected <= 0x2FFF; ++expected) ASSERT_EQ(ids.Allocate(), expected);
    EXPECT_EQ(ids.Allocate(), 0x2002);
}

TEST(TaggedIdProvider, FindsFreedIdsAfterRunningOut) {
    TaggedIdProvider<uint16_t> ids(2, 4, 0.6f);
    for (int i = 0; i < 4095; ++i) ids.Allocate();

    for (const int freed : {0x2001, 0x2800, 0x2FFF}) {
        // Each round starts with no id free, so the next allocation has to find the single freed
        // one.
        EXPECT_THROW(ids.Allocate(), Engine::InvalidOperationError);
        ids.Free(static_cast<uint16_t>(freed));
        EXPECT_EQ(ids.Allocate(), freed);
    }
}

}
