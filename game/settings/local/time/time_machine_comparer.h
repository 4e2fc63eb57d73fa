// The equality by which two recorded values count as the same: within a tolerance for vectors, exact for the rest.
#pragma once

#include <cmath>
#include <functional>
#include <type_traits>

#include "game/collections/comparers.h"
#include "platform/base/maths.h"

namespace GameCore::TimeService::EqualityComparers {

struct Vector3dEqualityComparer {
    static constexpr float PrecisionValue = 0.0001f;

    bool Equals(const Engine::Vector3& x, const Engine::Vector3& y) const {
        return std::abs(x.x - y.x) < PrecisionValue && std::abs(x.y - y.y) < PrecisionValue &&
               std::abs(x.z - y.z) < PrecisionValue;
    }

    // Of the exact components: vectors that are equal within the tolerance may hash differently.
    int GetHashCode(const Engine::Vector3& v) const {
        const std::hash<float> hash;
        return static_cast<int>(hash(v.x) ^ hash(v.y) << 2 ^ hash(v.z) >> 2);
    }
};

template <class T>
struct TimeMachineComparer {
    static constexpr std::conditional_t<std::is_same_v<T, Engine::Vector3>, Vector3dEqualityComparer,
                                        Utility::Collections::DefaultEqualityComparer<T>>
        Default{};
};

}
