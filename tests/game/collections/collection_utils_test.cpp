/*
 * Checks the helpers for keyed lists and queues, for moving, shuffling and searching elements, and
 * for viewing one collection as another. Each test works on small literal data whose result can be
 * followed by hand. Within a test the steps often build on one another, so their order is part of
 * what is checked.
 */
#include "game/collections/collection_utils.h"

#include <gtest/gtest.h>

#include <queue>
#include <ranges>

#include "game/collections/custom_dictionary.h"
#include "platform/base/errors.h"

namespace Utility::Collections::CollectionUtils {
namespace {

TEST(CollectionUtils, KeyGoesOnlyWithItsLastValueAndOnlyWhenAsked) {
    CustomDictionary<int, std::vector<char>> lists;
    EXPECT_FALSE(RemoveAtCollection(lists, 1, 'a', true));
    EXPECT_TRUE(SafeGetList(lists, 1).empty());
    // Asked again after SafeGetList: a value that is not in the list gives false however the key
    // stands.
    EXPECT_FALSE(RemoveAtCollection(lists, 1, 'a', true));
    // The pass with false comes first and leaves key 1 with an empty list. The second pass adds to
    // that list and then has the key removed with its last value.
    for (const bool removeEmpty : {false, true}) {
        AddToCollection(lists, 1, 'a');
        EXPECT_TRUE(RemoveAtCollection(lists, 1, 'a', removeEmpty));
        EXPECT_EQ(lists.ContainsKey(1), !removeEmpty);
    }

    std::map<int, std::queue<char>> queues;
    EnqueueToQueue(queues, 1, 'a');
    EnqueueToQueue(queues, 1, 'b');
    std::string taken;
    // The loop ends by the false of a missing key: taking 'b' empties the queue, and the flag then
    // removes key 1.
    for (char value; TryDequeueQueue(queues, 1, true, value);) taken += value;
    EXPECT_EQ(taken, "ab");
    EXPECT_TRUE(queues.empty());
}

TEST(CollectionUtils, MovesElements) {
    std::string text = "abcd";
    // The element at 3 goes to 0 and those between move up by one. The next call works the other
    // way: 'a' goes from 1 to 3, and b and c move down.
    SwapAndShiftElements(text, 3, 0);
    EXPECT_EQ(text, "dabc");
    SwapAndShiftElements(text, 1, 3);
    EXPECT_EQ(text, "dbca");
    // The last element fills the gap, so "dbca" gives "abc" and not "bca".
    EXPECT_EQ(SwapAndRemove(text, 0), "abc");
}

TEST(CollectionUtils, ShuffleStaysInItsRangeAndRepeatsWithoutAGenerator) {
    const std::string original = "[abcdefghij]";
    std::string first = original, second = original;
    // The ten letters stand at 1 to 10 and the brackets at 0 and 11, so a step outside the range
    // would move a bracket.
    Shuffle(first, 1, 10);
    Shuffle(second, 1, 10);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, original);
    EXPECT_TRUE(first.front() == '[' && first.back() == ']' && std::ranges::is_permutation(first, original));
}

// These have no caller in the game yet; they are kept for object references.
TEST(CollectionUtils, OrderReificationAndCastViewsOfObjectReferences) {
    const std::vector<std::string> words{"a", "b", "b", "c", "a"};
    // The end is exclusive: the "a" at 4 would break the order.
    EXPECT_TRUE(IsOrdered(words, 0, 4));
    EXPECT_FALSE(IsOrdered(words, 2, 5));
    EXPECT_TRUE(IsOrdered(words, 4, 5) && IsOrdered(words, 3, 3));
    struct Backwards {
        // The arguments are swapped, so "c" before "a" counts as ordered.
        int Compare(const std::string& x, const std::string& y) const { return y.compare(x); }
    };
    EXPECT_TRUE(IsOrdered(words, 3, 5, Backwards{}));

    EXPECT_EQ(&CollectionHelpers::ReifyCollection(words), &words);
    std::vector<std::string> source = words;
    auto lazy = source | std::views::filter([](const std::string& word) { return word != "b"; });
    // Reified before source changes: a view read later would begin with "z".
    const auto copied = CollectionHelpers::ReifyCollection(lazy);
    source[0] = "z";
    EXPECT_EQ(copied, (std::vector<std::string>{"a", "c", "a"}));

    struct Base {
        virtual ~Base() = default;
    };
    struct Derived : Base {};
    std::vector<std::shared_ptr<Derived>> derived{std::make_shared<Derived>()};
    const ReadOnlyCastCollection<std::shared_ptr<Derived>, std::shared_ptr<Base>> asBase(derived);
    // Added after the view was made, and still counted by it: the view refers to the vector and
    // holds no copy.
    derived.push_back(std::make_shared<Derived>());
    EXPECT_EQ(asBase.Count(), 2);
    EXPECT_EQ(asBase[1], derived[1]);
    EXPECT_THROW(asBase[2], Engine::IndexOutOfRangeError);
    int walked = 0;
    for (const std::shared_ptr<Base>& each : asBase) walked += each != nullptr;
    EXPECT_EQ(walked, 2);
}

TEST(CollectionUtils, FindsValueRangesInASortedList) {
    struct Case {
        int min, max;
        bool found;
        int left, right;
    };
    // Left is the first index in range and right is one past the last: 15 to 25 covers indexes 1
    // and 2, giving 1 and 3. 21 to 29 falls between elements and gives the empty range 3, 3.
    // Ranges wholly outside the list give false and leave -1 and 4 as they were.
    for (const Case& c :
         {Case{15, 25, true, 1, 3}, {1, 5, false, -1, 4}, {40, 50, false, -1, 4}, {21, 29, true, 3, 3}}) {
        int left = -1, right = 4;
        EXPECT_EQ(GetBoundsInSort(std::vector{10, 20, 20, 30}, c.min, c.max, left, right), c.found);
        EXPECT_EQ(std::pair(left, right), std::pair(c.left, c.right));
    }
}

}
}
