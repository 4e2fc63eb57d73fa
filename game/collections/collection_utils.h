// Helpers for dictionaries of collections, and for shuffling, choosing from and searching lists.
#pragma once

#include <algorithm>
#include <iterator>
#include <ranges>
#include <vector>

#include "game/collections/bisect_utility.h"
#include "game/collections/failures.h"
#include "platform/base/random.h"

namespace Utility::Collections {

// A dictionary here is a CustomDictionary, or a standard map.
namespace CollectionUtils {

inline constexpr int ShuffleRandomSeed = 3777;

// The collection under the key, or null.
auto* FindCollection(auto& dictionary, const auto& key) {
    if constexpr (requires { dictionary.FindEntry(key); }) {
        return dictionary.Find(key);
    } else {
        const auto found = dictionary.find(key);
        return found == dictionary.end() ? nullptr : &found->second;
    }
}

void DropCollection(auto& dictionary, const auto& key) {
    if constexpr (requires { dictionary.Remove(key); }) {
        dictionary.Remove(key);
    } else {
        dictionary.erase(key);
    }
}

// A missing key gets an empty collection.
auto& GetCollection(auto& dictionary, const auto& key) {
    if constexpr (requires { dictionary.FindEntry(key); }) {
        dictionary.TryAdd(key, {});
        return dictionary.GetValue(key);
    } else {
        return dictionary[key];
    }
}

auto& SafeGetList(auto& dictionary, const auto& key) { return GetCollection(dictionary, key); }

void AddToCollection(auto& dictionary, const auto& key, auto value) {
    auto& collection = GetCollection(dictionary, key);
    collection.insert(collection.end(), std::move(value));
}

// Removes the first equal value.
bool RemoveAtCollection(auto& dictionary, const auto& key, const auto& value, bool removeEmptyCollection) {
    auto* collection = FindCollection(dictionary, key);
    if (!collection) return false;
    const auto found = std::find(collection->begin(), collection->end(), value);
    if (found == collection->end()) return false;
    collection->erase(found);
    if (removeEmptyCollection && collection->empty()) DropCollection(dictionary, key);
    return true;
}

void EnqueueToQueue(auto& dictionary, const auto& key, auto value) {
    GetCollection(dictionary, key).push(std::move(value));
}

template <class TValue>
bool TryPeekQueue(auto& dictionary, const auto& key, TValue& value) {
    const auto* queue = FindCollection(dictionary, key);
    const bool filled = queue && !queue->empty();
    value = filled ? queue->front() : TValue{};
    return filled;
}

bool TryDequeueQueue(auto& dictionary, const auto& key, bool removeEmptyQueue, auto& value) {
    if (!TryPeekQueue(dictionary, key, value)) return false;
    auto& queue = *FindCollection(dictionary, key);
    queue.pop();
    if (removeEmptyQueue && queue.empty()) DropCollection(dictionary, key);
    return true;
}

bool TryDequeueQueue(auto& dictionary, const auto& key, auto& value) {
    return TryDequeueQueue(dictionary, key, false, value);
}

int Count(const auto& enumerable) { return static_cast<int>(std::ranges::distance(enumerable)); }

void CheckIndex(const auto& list, int index) {
    if (index < 0 || index >= Count(list)) Failures::IndexOutOfRange();
}

auto& Swap(auto& list, int firstIndex, int secondIndex) {
    CheckIndex(list, firstIndex);
    CheckIndex(list, secondIndex);
    if (firstIndex != secondIndex) std::swap(list[firstIndex], list[secondIndex]);
    return list;
}

// In constant time: the last element takes the removed one's place.
auto& SwapAndRemove(auto& list, int removedItemIdx) {
    Swap(list, removedItemIdx, Count(list) - 1).pop_back();
    return list;
}

// Moves one element, and those between by one place.
void SwapAndShiftElements(auto& array, int oldIndex, int newIndex) {
    CheckIndex(array, oldIndex);
    CheckIndex(array, newIndex);
    const auto at = std::begin(array);
    if (newIndex < oldIndex) {
        std::rotate(at + newIndex, at + oldIndex, at + oldIndex + 1);
    } else {
        std::rotate(at + oldIndex, at + oldIndex + 1, at + newIndex + 1);
    }
}

// Without a generator, the same length always gives the same permutation.
void Shuffle(auto& list, int offset, int count, Engine::Random* random = nullptr) {
    Engine::Random fixed(ShuffleRandomSeed);
    for (int i = offset + count - 1; i > offset; --i) Swap(list, i, (random ? *random : fixed).Next(offset, i + 1));
}

// The default value for an empty list. What it picks only sounds, so it draws from the stream of what is shown.
template <class TList>
std::ranges::range_value_t<TList> GetRandom(const TList& list) {
    const int count = Count(list);
    if (count == 0) return {};
    return list[count == 1 ? 0 : Engine::Random::Shown().Next(count)];
}

// Whether the elements in [startIdx, endIdx) never decrease.
template <class TList, class TComparer = ComparerDefault<std::ranges::range_value_t<TList>>>
bool IsOrdered(const TList& list, int startIdx, int endIdx, const TComparer& comparer = {}) {
    for (int i = startIdx + 1; i < endIdx; ++i) {
        if (comparer.Compare(list[i - 1], list[i]) > 0) return false;
    }
    return true;
}

// Narrows [0, rightIdx) of a sorted list to the elements from `minValue` to `maxValue`. False, with both indexes left
// alone, when those values lie wholly before or after the elements; between two of them the range found is empty.
template <class T, class TComparer = ComparerDefault<T>>
bool GetBoundsInSort(const auto& list, const T& minValue, const T& maxValue, int& leftIdx, int& rightIdx,
                     const TComparer& comparer = {}) {
    const int first = BisectUtility::InSortLeft(list, minValue, 0, rightIdx, comparer);
    const int end = BisectUtility::InSortRight(list, maxValue, first, rightIdx, comparer);
    if (first == end && (first == 0 || first == rightIdx)) return false;
    leftIdx = first;
    rightIdx = end;
    return true;
}

}

namespace CollectionHelpers {

// A sequence that knows its size is given back itself; any other is copied once.
template <std::ranges::input_range TSource>
decltype(auto) ReifyCollection(TSource& source) {
    if constexpr (std::ranges::sized_range<TSource>) {
        return static_cast<const TSource&>(source);
    } else {
        std::vector<std::ranges::range_value_t<TSource>> copy;
        for (auto&& item : source) copy.push_back(item);
        return copy;
    }
}

}

// A live, read-only view of a list whose elements are seen as another type, usually a pointer to their base.
template <class T, class TCast>
class ReadOnlyCastCollection {
public:
    struct CastEnumerator {
        TCast operator*() const { return *Place; }
        void operator++() { ++Place; }
        bool operator==(const CastEnumerator&) const = default;

        typename std::vector<T>::const_iterator Place;
    };

    explicit ReadOnlyCastCollection(const std::vector<T>& list) : _list(&list) {}

    int Count() const { return CollectionUtils::Count(*_list); }
    TCast operator[](int index) const {
        CollectionUtils::CheckIndex(*_list, index);
        return (*_list)[index];
    }
    CastEnumerator begin() const { return {_list->begin()}; }
    CastEnumerator end() const { return {_list->end()}; }

private:
    const std::vector<T>* _list;
};

}
