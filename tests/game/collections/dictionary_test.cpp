/*
 * Checks the dictionary's contract: walk order, growth, misuse, ownership of values, and the form
 * in which it is stored. The broadest check plays thousands of random operations on the dictionary
 * and on a simple slot model side by side and compares the two after each step. The rest pin
 * single rules with small maps, often by the exact order in which entries come out. That order
 * matters because a freed entry is used again before a new one is taken.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "game/collections/serializable_custom_dictionary.h"
#include "platform/base/enum_names.h"
#include "platform/base/errors.h"

namespace Utility::Collections {
namespace {

using IntMap = CustomDictionary<int, int>;

enum class Statistic : int32_t { Score, Kills };
ENUM_NAMES(Statistic, Score, Kills)

// Puts every key into one of two chains.
struct ParityComparer {
    bool Equals(int x, int y) const { return x == y; }
    // The remainder takes the sign of the key, so -3 gives -1: the dictionary has to cope with a
    // negative hash as well.
    int GetHashCode(int key) const { return key % 2; }
};

// Slots searched one by one, the last freed taken first.
struct SlotModel {
    // The index is the place in the walk; an empty slot is one whose key was removed.
    std::vector<std::optional<std::pair<int, int>>> slots;
    std::vector<size_t> freed;

    // Gives slots.size() when the key is absent, which the callers use as "not found".
    size_t Find(int key) const {
        return std::ranges::find_if(slots, [&](auto& slot) { return slot && slot->first == key; }) - slots.begin();
    }
    void Set(int key, int value) {
        size_t slot = Find(key);
        // A known key is overwritten where it stands. With keys 1, 2, 3 in slots 0, 1, 2, removing
        // 1 and then 2 leaves {0, 1} in freed, so a new key goes to slot 1.
        if (slot == slots.size() && !freed.empty()) {
            slot = freed.back();
            freed.pop_back();
        }
        // Still the size, so nothing was freed: the slot appended now has just that index.
        if (slot == slots.size()) slots.emplace_back();
        slots[slot] = {key, value};
    }
    bool Remove(int key) {
        const size_t slot = Find(key);
        if (slot == slots.size()) return false;
        slots[slot].reset();
        freed.push_back(slot);
        return true;
    }
};

template <class TMap>
void CompareWithSlotModel() {
    // A fixed seed makes each run play the same steps, so a failure can be repeated.
    std::mt19937 random(7);
    TMap map;
    SlotModel model;
    for (int step = 0; step < 4000; ++step) {
        // Sixty keys, -30 to 29, over 4000 steps: they come back often enough to hit overwrites,
        // removals and reused entries. The cast comes before the subtraction, which would wrap
        // around in unsigned arithmetic.
        const int key = static_cast<int>(random() % 60) - 30;
        if (random() % 500 == 0) {
            map.Clear();
            // Empties freed as well, so after a Clear both sides fill from the first slot again.
            model = {};
        } else if (random() % 3 == 0) {
            ASSERT_EQ(map.Remove(key), model.Remove(key));
        } else {
            map.Set(key, step);
            model.Set(key, step);
        }
        std::vector<std::pair<int, int>> walked, expected;
        // The value is read through a lookup and not from the walk, so one comparison covers both
        // ways to an entry.
        for (auto& [k, v] : map) walked.emplace_back(k, map[k]);
        for (auto& slot : model.slots) {
            if (slot) expected.push_back(*slot);
        }
        ASSERT_EQ(walked, expected);
        ASSERT_EQ(map.size(), expected.size());
    }
}

TEST(Dictionary, RandomOperationsAgreeWithAModelInWalkOrder) {
    CompareWithSlotModel<IntMap>();
    CompareWithSlotModel<CustomDictionary<int, int, ParityComparer>>();
}

TEST(Dictionary, GrowsThroughPrimes) {
    IntMap map;
    std::vector<int> sizes{map.Capacity()};
    for (int key = 0; key < 40; ++key) {
        map.Add(key, 0);
        if (map.Capacity() != sizes.back()) sizes.push_back(map.Capacity());
    }
    // No storage at first, then a prime of at least twice the size at each growth: 3 leads to 7, 7
    // to 17, 17 to 37. Key 38 no longer fits into 37 and brings 89.
    EXPECT_EQ(sizes, (std::vector{0, 3, 7, 17, 37, 89}));
    EXPECT_EQ(IntMap(1000).Capacity(), 1103);
    EXPECT_EQ(HashHelpers::GetPrime(7199370), 7199371);
    // Twice 1100000000 is beyond the largest 32-bit int, 2147483647, so the size is capped.
    EXPECT_EQ(HashHelpers::ExpandPrime(1100000000), HashHelpers::MaxPrimeArrayLength);
}

// Counts how often a dictionary asks it.
struct CountingComparer {
    // A pointer, because the dictionary keeps its own copy of the comparer and the count must
    // still reach the test.
    int* asked;
    bool Equals(int x, int y) const { return ++*asked, x == y; }
    int GetHashCode(int key) const { return ++*asked, key; }
};

TEST(Dictionary, WithoutStorageLookupsDoNotAskTheComparer) {
    int asked = 0;
    CustomDictionary<int, int, CountingComparer> map(CountingComparer{&asked});
    // Starts at 1 so that the 0 expected below shows that a failed lookup resets its output.
    int value = 1;
    EXPECT_FALSE(map.ContainsKey(4));
    EXPECT_FALSE(map.TryGetValue(4, value));
    EXPECT_FALSE(map.Remove(4));
    EXPECT_FALSE(map.TryGetAndRemove(4, value));
    EXPECT_EQ(map.Find(4), nullptr);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(asked, 0);
    map.Add(4, 40);
    // One question for the hash; the chain is empty, so there is nothing to compare with.
    EXPECT_EQ(asked, 1);
    EXPECT_THROW((CustomDictionary<int*, int>().FindEntry(nullptr)), Engine::ArgumentNullError);
}

TEST(Dictionary, MisuseFailsAndChangesNothing) {
    IntMap map{{1, 10}};
    EXPECT_THROW(map.Add(1, 11), Engine::ArgumentError);
    EXPECT_FALSE(map.TryAdd(1, 12));
    EXPECT_EQ(map[1], 10);
    EXPECT_THROW(map[2], Engine::KeyNotFoundError);
    EXPECT_THROW(map.GetValueByEntry(3), Engine::IndexOutOfRangeError);
    EXPECT_THROW(IntMap(-1), Engine::ArgumentOutOfRangeError);
    int room[1];
    // One key does not fit behind index 1 in an array of one.
    EXPECT_THROW(map.Keys().CopyTo(room, 1), Engine::ArgumentError);
    EXPECT_THROW((CustomDictionary<int*, int>().ContainsKey(nullptr)), Engine::ArgumentNullError);
}

template <class TKey>
std::string DuplicateKeyMessage(TKey key) {
    CustomDictionary<TKey, int> map;
    map.Add(key, 1);
    try {
        map.Add(key, 2);
    } catch (const Engine::ArgumentError& error) {
        return error.Message();
    }
    // Returned when the second Add does not throw, so the comparison fails with a readable text.
    return "no failure";
}

TEST(Dictionary, DuplicateKeyMessageNamesTheKey) {
    EXPECT_EQ(DuplicateKeyMessage(-7), "Cant add duplicate key -7");
    // Must be printed as a number, not as the character 200. An enumeration value without a name,
    // as the 9 below, falls back to its number too.
    EXPECT_EQ(DuplicateKeyMessage(uint8_t{200}), "Cant add duplicate key 200");
    EXPECT_EQ(DuplicateKeyMessage(std::string("Red")), "Cant add duplicate key Red");
    EXPECT_EQ(DuplicateKeyMessage(Statistic::Kills), "Cant add duplicate key Kills");
    EXPECT_EQ(DuplicateKeyMessage(static_cast<Statistic>(9)), "Cant add duplicate key 9");
}

TEST(Dictionary, WalkSurvivesOverwritesButNotAdditionsOrRemovals) {
    IntMap map{{1, 10}, {2, 20}, {3, 30}};
    auto walk = map.GetEnumerator();
    ASSERT_TRUE(walk.MoveNext());
    walk.CurrentValueRef() = 11;
    map.Set(2, 21);
    map.Remove(9);
    // The walk keeps the value it took at MoveNext, so it still gives 10 while the map already
    // holds 11.
    EXPECT_EQ(walk.CurrentValue(), 10);
    EXPECT_EQ(map[1], 11);
    ASSERT_TRUE(walk.MoveNext());
    EXPECT_EQ(walk.CurrentValue(), 21);
    map.Add(4, 40);
    EXPECT_THROW(walk.MoveNext(), Engine::InvalidOperationError);
    // The first removal succeeds; it is the next step of the walk that throws.
    EXPECT_THROW(for (int key : map.Keys()) map.Remove(key), Engine::InvalidOperationError);
}

TEST(Dictionary, LetsGoOfRemovedObjectsAndCastsStoredOnes) {
    struct Base {
        virtual ~Base() = default;
    };
    struct Derived : Base {};
    CustomDictionary<std::string, std::shared_ptr<Base>> map;
    map.Add("a", std::make_shared<Base>());
    map.Add("A", std::make_shared<Derived>());
    std::shared_ptr<Derived> derived;
    EXPECT_FALSE(map.TryGetValueWithCast("a", derived));
    EXPECT_TRUE(map.TryGetValueWithCast("A", derived));
    // A weak pointer watches the object without keeping it alive. It expires only if the freed
    // entry lets go of its value at once.
    const std::weak_ptr<Base> base = map["a"];
    map.Remove("a");
    EXPECT_TRUE(base.expired());
    map.Clear();
    // The test's own pointer is the last one left, so Clear has released the stored copy.
    EXPECT_EQ(derived.use_count(), 1);

    // Raw pointers, asked for as the stored interface itself too; a stored null is no value.
    Derived object;
    CustomDictionary<int, Base*> pointers;
    pointers.Add(1, &object);
    pointers.Add(2, nullptr);
    Base* asStored = nullptr;
    Derived* asDerived = nullptr;
    EXPECT_TRUE(pointers.TryGetValueWithCast(1, asStored) && pointers.TryGetValueWithCast(1, asDerived));
    EXPECT_EQ(asDerived, &object);
    // The first lookup is false, so || goes on to the second. That one has to run, as its miss is
    // what sets asDerived back to null.
    EXPECT_FALSE(pointers.TryGetValueWithCast(2, asStored) || pointers.TryGetValueWithCast(3, asDerived));
    EXPECT_EQ(asDerived, nullptr);
    std::shared_ptr<Base> sameType;
    map.Add("b", std::make_shared<Base>());
    EXPECT_TRUE(map.TryGetValueWithCast("b", sameType));
}

TEST(Dictionary, HoldsValuesThatCannotBeCopied) {
    CustomDictionary<uint16_t, std::unique_ptr<int>> map;
    // Nine entries pass the capacities 3 and 7, so the values are also moved while the storage
    // grows.
    for (uint16_t key = 0; key < 9; ++key) map.Add(key, std::make_unique<int>(key));
    auto moved = std::move(map);
    std::unique_ptr<int> taken;
    ASSERT_TRUE(moved.TryGetAndRemove(5, taken));
    EXPECT_EQ(*taken, 5);
    EXPECT_EQ(map.Count(), 0);
}

TEST(Dictionary, StoredFormReadsBackInEntryOrder) {
    SerializableCustomDictionary<std::string, int> written{{"a", 1}, {"b", 2}, {"c", 3}};
    written.Remove("a");
    // Takes the entry that "a" left, the first one, hence the order d, b, c.
    written.Add("d", 4);
    written.OnBeforeSerialize();

    SerializableCustomDictionary<std::string, int> read{{"old", 0}};
    // Copies the two lists by hand, as a serializer would carry them over.
    read._serializedKeys = written._serializedKeys;
    read._serializedValues = written._serializedValues;
    read.OnAfterDeserialize();
    // The "old" entry is gone: reading back replaces the contents and does not merge into them.
    EXPECT_EQ(read.Keys().ToArray(), (std::vector<std::string>{"d", "b", "c"}));
    EXPECT_EQ(read.Values().ToArray(), (std::vector{4, 2, 3}));
    EXPECT_FALSE(read._serializedKeys);
}

}
}
