// Whether and how the room keeps a sent event for those who join later.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace GameCore::Network {

// A user's cached events leave with it; the room's stay. To replace is to remove what matches, then add.
enum class CachingBehaviour : uint8_t {
    NoneCache = 0,
    AddUserCache = 1,
    AddRoomCache = 2,
    RemoveAllCache = 3,
    RemoveUserCache = 4,
    RemoveRoomCache = 5,
    ReplaceUserCache = 6,
    ReplaceRoomCache = 7
};

struct CachingOption {
    using Key = std::optional<std::variant<int32_t, std::string>>;

    static const CachingOption NonCache;

    // The keys identify the event for later removal. One that follows an absent key is not sent.
    CachingOption(CachingBehaviour behaviour, Key cacheArg1 = {}, Key cacheArg2 = {}, Key cacheArg3 = {})
        : Behaviour(behaviour),
          CacheArg1(std::move(cacheArg1)),
          CacheArg2(std::move(cacheArg2)),
          CacheArg3(std::move(cacheArg3)) {}

    CachingBehaviour Behaviour;
    Key CacheArg1;
    Key CacheArg2;
    Key CacheArg3;
};
inline const CachingOption CachingOption::NonCache{CachingBehaviour::NoneCache};

}
