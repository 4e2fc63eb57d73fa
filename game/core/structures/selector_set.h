// Picks one of its values by weight: with a uniform coefficient each is chosen in proportion to its priority.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace Utility::Structures {

template <class T>
class SelectorSet {
public:
    // A priority that is not above 0 is ignored.
    void Add(T value, float priority) {
        if (!(priority > 0)) return;
        InternalValue entry{priority, std::move(value)};
        const auto place = std::upper_bound(_selected.begin(), _selected.end(), entry, SortComparison);
        _selected.insert(place, std::move(entry));
        _prioritySum += priority;
    }

    // coef runs from 0, the lowest priority, to 1, the highest. An empty set or a larger coef gives T{}, and so does a
    // coef near 1 when the walk, adding in another order than the stored sum, rounds to just below it.
    T Take(float coef) const {
        const float threshold = _prioritySum * coef;
        float runningSum = 0;
        for (const InternalValue& entry : _selected) {
            runningSum += entry.Priority;
            if (threshold <= runningSum) return entry.Value;
        }
        return T{};
    }

    void Clear() {
        _selected.clear();
        _prioritySum = 0;
    }

private:
    struct InternalValue {
        float Priority;
        T Value;
    };

    static bool SortComparison(const InternalValue& x, const InternalValue& y) { return x.Priority < y.Priority; }

    std::vector<InternalValue> _selected;
    float _prioritySum = 0;
};

}
