// The key of an entry in a time deque or a task scheduler. It is unique only within the deque that issued it.
#pragma once

#include <bit>
#include <cstdint>
#include <functional>
#include <string>

namespace Utility::Flow::Schedulers {

struct TimeKey {
    // Stands for no key. The all-zero key is a real one.
    static const TimeKey Invalid;

    constexpr TimeKey() = default;
    constexpr TimeKey(int32_t id, float time) : Id(id), Time(time) {}

    // Two NaN times are equal, or Invalid would differ from itself.
    constexpr bool operator==(const TimeKey& other) const {
        return Id == other.Id && (Time == other.Time || (Time != Time && other.Time != other.Time));
    }
    constexpr bool Equals(const TimeKey& other) const { return *this == other; }

    constexpr int32_t GetHashCode() const {
        const uint32_t timeHash = Time == 0 ? 0 : std::bit_cast<uint32_t>(Time);
        return static_cast<int32_t>(timeHash ^ static_cast<uint32_t>(Id) * 397);
    }

    std::string ToString() const;

    int32_t Id = 0;
    float Time = 0;
};

inline constexpr TimeKey TimeKey::Invalid{0, std::bit_cast<float>(0x7FC00000)};

// Ignores ids; NaN comes before every number.
struct TimeKeyByTimeComparer {
    static const TimeKeyByTimeComparer Instance;

    constexpr int Compare(const TimeKey& x, const TimeKey& y) const {
        if (x.Time < y.Time) return -1;
        if (x.Time > y.Time) return 1;
        return (y.Time != y.Time) - (x.Time != x.Time);
    }
};

inline constexpr TimeKeyByTimeComparer TimeKeyByTimeComparer::Instance{};

struct TimeKeyEqualityComparer {
    static constexpr TimeKeyEqualityComparer Instance() { return {}; }

    constexpr bool Equals(const TimeKey& x, const TimeKey& y) const { return x == y; }
    constexpr int GetHashCode(const TimeKey& key) const { return key.GetHashCode(); }
};

}

template <>
struct std::hash<Utility::Flow::Schedulers::TimeKey> {
    size_t operator()(const Utility::Flow::Schedulers::TimeKey& key) const {
        return static_cast<uint32_t>(key.GetHashCode());
    }
};
