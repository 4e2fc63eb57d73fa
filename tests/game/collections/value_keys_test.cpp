/*
 * Uses UserId and TimeKey as keys of CustomDictionary and checks that equality, hashing and error
 * text fit together. The UserId cases run once with the default comparer and once with
 * UserIdComparer, while the TimeKey cases concentrate on floats whose ordinary comparison would
 * not suit a key.
 */
#include <gtest/gtest.h>

#include <bit>

#include "game/collections/custom_dictionary.h"
#include "game/core/flow/time_key.h"
#include "game/network/core/user_id.h"
#include "platform/base/errors.h"

namespace Utility::Collections {
namespace {

using Flow::Schedulers::TimeKey;
using Flow::Schedulers::TimeKeyEqualityComparer;
using GameCore::Network::UserId;
using GameCore::Network::UserIdComparer;
using GameCore::Network::UserTag;

// Keys whose reduced hash is 0, and two that share a chain, must each stay their own key.
template <class TMap>
void UserIdsThatCollideStayApart() {
    // The ids 0, 397 and 794 each recur under different tags, so a key matches only when both
    // parts do. Each value is the key's position in this list.
    const std::vector<UserId> keys{{UserTag::System, 0},  {UserTag::Player, 397}, {UserTag::Bot, 794},
                                   {UserTag::Player, 0},  {UserTag::System, 397}, {UserTag::Bot, 0},
                                   {UserTag::Player, 794}};
    TMap map;
    for (size_t i = 0; i < keys.size(); ++i) map.Add(keys[i], static_cast<int>(i));
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(map[keys[i]], static_cast<int>(i));
    EXPECT_TRUE(map.Remove({UserTag::Player, 0}));
    // Taking out one key must not cut off the others; {System, 397} stood at position 4 and still
    // gives 4.
    EXPECT_EQ(map[UserId(UserTag::System, 397)], 4);
    EXPECT_FALSE(map.ContainsKey({UserTag::Player, 0}));
    // This overwrites the values of the keys still present and removes none, so six of the seven
    // remain.
    map.SetDefaultValues(-1);
    for (const auto& [key, value] : map) EXPECT_EQ(value, -1);
    EXPECT_EQ(map.Count(), 6);
}

TEST(ValueKeys, UserIdsThatShareAHashStayTwoKeys) {
    UserIdsThatCollideStayApart<CustomDictionary<UserId, int>>();
    UserIdsThatCollideStayApart<CustomDictionary<UserId, int, UserIdComparer>>();
}

TEST(ValueKeys, DuplicateKeysAreNamedInTheirOwnForm) {
    CustomDictionary<UserId, int, UserIdComparer> users(UserIdComparer::Instance);
    users.Add({UserTag::Player, 5}, 1);
    EXPECT_THROW(
        {
            try {
                // The inner catch checks the text and rethrows, because EXPECT_THROW would fail if
                // the exception ended there.
                users.Add({UserTag::Player, 5}, 2);
            } catch (const Engine::ArgumentError& error) {
                EXPECT_STREQ(error.what(), "Cant add duplicate key Tag: Player, Id: 5");
                throw;
            }
        },
        Engine::ArgumentError);
    // The refused Add has not replaced the first value.
    EXPECT_EQ(users[UserId(UserTag::Player, 5)], 1);

    CustomDictionary<TimeKey, int, TimeKeyEqualityComparer> times(TimeKeyEqualityComparer::Instance());
    times.Add(TimeKey(0, 0.5f), 1);
    EXPECT_THROW(
        {
            try {
                times.Add(TimeKey(0, 0.5f), 2);
            } catch (const Engine::ArgumentError& error) {
                EXPECT_STREQ(error.what(), "Cant add duplicate key [TimeKey: {Id: 0, Time: 0.5}]");
                throw;
            }
        },
        Engine::ArgumentError);
}

TEST(ValueKeys, TimeKeysMatchBySignlessZeroAndByTheirNaN) {
    // The bits are spelled out because the tests depend on a NaN's payload: the first two differ
    // in it, and the third is the first with its sign bit set.
    const float nan = std::bit_cast<float>(0x7FC00001u);
    const float otherNan = std::bit_cast<float>(0x7FC00002u);
    const float negativeNan = std::bit_cast<float>(0xFFC00001u);
    CustomDictionary<TimeKey, int, TimeKeyEqualityComparer> map;
    map.Add(TimeKey(0, 0.0f), 1);
    map.Add(TimeKey(4, nan), 2);
    map.Add(TimeKey::Invalid, 3);

    // Negative zero finds the entry stored under positive zero, which was added first and so has
    // index 0.
    EXPECT_EQ(map.FindEntry(TimeKey(0, -0.0f)), 0);
    // NaN never equals itself under ==, yet here it matches by payload with the sign ignored; a
    // different payload is a different key.
    EXPECT_EQ(map.GetValueOrDefault(TimeKey(4, negativeNan)), 2);
    EXPECT_FALSE(map.ContainsKey(TimeKey(4, otherNan)));
    EXPECT_EQ(map[TimeKey::Invalid], 3);
    EXPECT_TRUE(map.Remove(TimeKey(0, -0.0f)));
    EXPECT_EQ(map.Count(), 2);
}

}
}
