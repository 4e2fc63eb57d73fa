/*
 * Drives Deque and CustomList through their public calls and compares the outcome with a
 * std::vector or with literal results. One shared template replays random edits on either
 * container, and the smaller tests then pin down the edges: growth, search results for absent
 * values, refused arguments, and what a change does to an open enumerator or handle.
 */
#include <gtest/gtest.h>

#include <random>

#include "game/collections/custom_list.h"
#include "game/collections/deque.h"
#include "platform/base/errors.h"

namespace Utility::Collections {
namespace {

// Text elements show a slot that was moved from or released by mistake.
template <class TSequence>
void CompareWithVector(TSequence sequence) {
    // The fixed seed makes a failing step come back on the next run.
    std::mt19937 random(11);
    std::vector<std::string> model;
    for (int step = 0; step < 4000; ++step) {
        const int size = static_cast<int>(model.size());
        // The index may equal the size, so insertion at the very end and an empty removal there
        // are drawn too.
        const int index = static_cast<int>(random() % (size + 1));
        // The count never runs past the end: with size 10 and index 8 it is 0, 1 or 2.
        const int count = static_cast<int>(random() % (std::min(size - index, 6) + 1));
        const std::vector<std::string> items{std::to_string(step), "x", "y"};
        // From 40 elements up just the two removing cases are drawn, so the length cannot pass 42
        // (39 plus a range of three).
        switch (random() % (size < 40 ? 4 : 2)) {
            case 0:
                sequence.RemoveRange(index, count);
                model.erase(model.begin() + index, model.begin() + index + count);
                break;
            case 1:
                // The model erases its first "x" only after a reported hit, because erasing the
                // end iterator would be undefined.
                if (sequence.Remove("x")) model.erase(std::ranges::find(model, "x"));
                break;
            case 2:
                sequence.Insert(index, items[0]);
                model.insert(model.begin() + index, items[0]);
                break;
            default:
                sequence.InsertRange(index, items);
                model.insert(model.begin() + index, items.begin(), items.end());
        }
        // ASSERT leaves at the first difference, since later steps would start from contents that
        // no longer match.
        ASSERT_EQ(sequence.ToArray(), model);
    }
}

TEST(Deque, RandomOperationsAgreeWithAVector) { CompareWithVector(Deque<std::string>(0)); }

TEST(Deque, EndsWorkAcrossTheSeam) {
    Deque<std::string> deque;
    deque.AddBegin("b");
    deque.AddToRight("c");
    deque.AddBegin("a");
    // The deque is now a, b, c and the argument counts back from the end, so 1 gives b.
    EXPECT_EQ(deque.PeekEnd(1), "b");
    // Removing zero elements is legal at both ends and must leave c and a to be popped below.
    deque.RemoveEnd(0);
    deque.RemoveBegin(0);
    EXPECT_EQ(deque.PopEnd(), "c");
    EXPECT_EQ(deque.PopBegin(), "a");
    EXPECT_EQ(deque.PeekBegin(), "b");
    EXPECT_THROW(deque.RemoveEnd(2), Engine::ArgumentOutOfRangeError);
    deque.RemoveBegin(1);
    // On an empty deque the two ends report different error types.
    EXPECT_THROW(deque.PeekEnd(0), Engine::InvalidOperationError);
    EXPECT_THROW(deque.PeekBegin(0), Engine::ArgumentOutOfRangeError);
}

TEST(Deque, RangesGrowItOnlyWhenTheyDoNotFit) {
    Deque<int> deque(8);
    for (int i = 0; i < 8; ++i) deque.InsertRange(0, std::vector{i});
    EXPECT_EQ(deque.Capacity(), 8);
    // Eight single inserts filled the capacity exactly; the ninth element doubles it.
    deque.InsertRange(0, std::vector{8});
    EXPECT_EQ(deque.Capacity(), 16);
}

TEST(Deque, SearchesFindTheEndsOfARun) {
    const Deque<int> deque(std::vector{1, 2, 2, 2, 3});
    const ComparerDefault<int> order;
    EXPECT_EQ(deque.BinarySearchFirst(2, order), 1);
    EXPECT_EQ(deque.BinarySearchLast(2, order), 3);
    // A missing value yields the complement of its insertion point: 0 belongs at index 0, giving
    // -1, and 4 belongs at 5, giving -6.
    EXPECT_EQ(deque.BinarySearchLast(0, order), -1);
    EXPECT_EQ(deque.BinarySearchFirst(4, order), -6);
    // The bounds 0 and 2 are both inclusive: they cover 1, 2, 2, so 3 would go to index 3, and its
    // complement is -4.
    EXPECT_EQ(deque.BinarySearchFirst(3, 0, 2, order), -4);
}

TEST(Deque, ClearEndsAWalkAndOtherChangesFailIt) {
    Deque<int> deque(std::vector{1, 2});
    auto walk = deque.GetEnumerator();
    deque.Clear();
    EXPECT_FALSE(walk.MoveNext());
    // Even a removal of nothing counts as a change, so the enumerator throws, whereas after Clear
    // it simply ended.
    deque.RemoveEnd(0);
    EXPECT_THROW(walk.MoveNext(), Engine::InvalidOperationError);
}

TEST(CustomList, RandomOperationsAgreeWithAVector) { CompareWithVector(CustomList<std::string>()); }

TEST(CustomList, BadRangesLeaveItUnchanged) {
    CustomList<int> list{1, 2, 3};
    EXPECT_THROW(list.RemoveRange(2, 2), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(list.RemoveRange(-1, 1), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(list.SetCapacity(0), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(list.Insert(4, 0), Engine::IndexOutOfRangeError);
    // The list is its own source, so the inserted part must be the three elements as they stood
    // before the call.
    list.InsertRange(1, list);
    EXPECT_EQ(list.ToArray(), (std::vector{1, 1, 2, 3, 2, 3}));
}

TEST(CustomList, HandleOutlivesWritesInPlaceButNoChange) {
    CustomList<int> list{1, 2, 3};
    auto handle = list.GetRef(2);
    // A write through the reference leaves the handle valid and visible to it; SetValue on the
    // handle itself invalidates it.
    list.GetByRef(2) = 4;
    EXPECT_EQ(handle.Value(), 4);
    handle.SetValue(5);
    EXPECT_FALSE(handle.IsValid());
    EXPECT_THROW(handle.Value(), Engine::InvalidOperationError);
    // The callback changes the list during the walk, which ends quietly after the first item: just
    // one 1 is appended.
    list.ForEach([&](int item) { list.Add(item); });
    EXPECT_EQ(list.ToArray(), (std::vector{1, 2, 5, 1}));
}

TEST(CustomList, SortsAndSearches) {
    CustomList<int> list{30, 10, 20, 10};
    EXPECT_EQ(list.LastIndexOf(10), 3);
    // The search goes backwards from index 2, so the 10 at index 3 is not seen.
    EXPECT_EQ(list.LastIndexOf(10, 2), 1);
    list.Sort([](int x, int y) { return y - x; });
    EXPECT_EQ(list[0], 30);
    list.Sort();
    EXPECT_EQ(list.BinarySearch(20), 2);
    // Sorted, the list is 10, 10, 20, 30; 15 would go to index 2, whose complement is -3.
    EXPECT_EQ(list.BinarySearch(15), -3);
    EXPECT_EQ(list.RemoveAll([](int item) { return item < 25; }), 3);
    list.TrimExcess();
    EXPECT_EQ(list.Capacity(), 1);
}

TEST(CustomList, ConvertAllMakesAListOfAnotherTypeAndLeavesThisOne) {
    const CustomList<int> numbers{3, 1, 2};
    const uint32_t version = numbers.Version();
    const CustomList<std::string> texts = numbers.ConvertAll<std::string>([](int n) { return std::string(n, '+'); });
    EXPECT_EQ(texts.ToArray(), (std::vector<std::string>{"+++", "+", "++"}));
    EXPECT_EQ(texts.Capacity(), 3);
    EXPECT_EQ(numbers.Version(), version);
    EXPECT_EQ(CustomList<int>().ConvertAll<std::string>([](int) { return std::string(); }).Count(), 0);
}

}
}
