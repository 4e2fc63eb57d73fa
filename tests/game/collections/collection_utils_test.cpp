#include "game/collections/collection_utils.h"

#include <gtest/gtest.h>

#include <queue>

#include "game/collections/custom_dictionary.h"

namespace Utility::Collections::CollectionUtils {
namespace {

TEST(CollectionUtils, KeyGoesOnlyWithItsLastValueAndOnlyWhenAsked) {
    CustomDictionary<int, std::vector<char>> lists;
    EXPECT_FALSE(RemoveAtCollection(lists, 1, 'a', true));
    EXPECT_TRUE(SafeGetList(lists, 1).empty());
    EXPECT_FALSE(RemoveAtCollection(lists, 1, 'a', true));
    for (const bool removeEmpty : {false, true}) {
        AddToCollection(lists, 1, 'a');
        EXPECT_TRUE(RemoveAtCollection(lists, 1, 'a', removeEmpty));
        EXPECT_EQ(lists.ContainsKey(1), !removeEmpty);
    }

    std::map<int, std::queue<char>> queues;
    EnqueueToQueue(queues, 1, 'a');
    EnqueueToQueue(queues, 1, 'b');
    std::string taken;
    for (char value; TryDequeueQueue(queues, 1, true, value);) taken += value;
    EXPECT_EQ(taken, "ab");
    EXPECT_TRUE(queues.empty());
}

TEST(CollectionUtils, MovesElements) {
    std::string text = "abcd";
    SwapAndShiftElements(text, 3, 0);
    EXPECT_EQ(text, "dabc");
    SwapAndShiftElements(text, 1, 3);
    EXPECT_EQ(text, "dbca");
    EXPECT_EQ(SwapAndRemove(text, 0), "abc");
}

TEST(CollectionUtils, ShuffleStaysInItsRangeAndRepeatsWithoutAGenerator) {
    const std::string original = "[abcdefghij]";
    std::string first = original, second = original;
    Shuffle(first, 1, 10);
    Shuffle(second, 1, 10);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, original);
    EXPECT_TRUE(first.front() == '[' && first.back() == ']' && std::ranges::is_permutation(first, original));
}

TEST(CollectionUtils, FindsValueRangesInASortedList) {
    struct Case {
        int min, max;
        bool found;
        int left, right;
    };
    for (const Case& c :
         {Case{15, 25, true, 1, 3}, {1, 5, false, -1, 4}, {40, 50, false, -1, 4}, {21, 29, true, 3, 3}}) {
        int left = -1, right = 4;
        EXPECT_EQ(GetBoundsInSort(std::vector{10, 20, 20, 30}, c.min, c.max, left, right), c.found);
        EXPECT_EQ(std::pair(left, right), std::pair(c.left, c.right));
    }
}

}
}
