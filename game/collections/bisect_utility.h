// Where a value belongs in the sorted range [leftIdx, rightIdx) of a list.
#pragma once

#include "game/collections/comparers.h"

namespace Utility::Collections::BisectUtility {

// Before every element equal to the value.
template <class TList, class T, ComparerOf<T> TComparer = ComparerDefault<T>>
int InSortLeft(const TList& list, const T& value, int leftIdx, int rightIdx, const TComparer& comparer = {}) {
    while (leftIdx < rightIdx) {
        const int middle = leftIdx + (rightIdx - leftIdx) / 2;
        if (comparer.Compare(list[middle], value) < 0) {
            leftIdx = middle + 1;
        } else {
            rightIdx = middle;
        }
    }
    return leftIdx;
}

// After every element equal to the value.
template <class TList, class T, ComparerOf<T> TComparer = ComparerDefault<T>>
int InSortRight(const TList& list, const T& value, int leftIdx, int rightIdx, const TComparer& comparer = {}) {
    while (leftIdx < rightIdx) {
        const int middle = leftIdx + (rightIdx - leftIdx) / 2;
        if (comparer.Compare(value, list[middle]) < 0) {
            rightIdx = middle;
        } else {
            leftIdx = middle + 1;
        }
    }
    return leftIdx;
}

}
