// The tags of the four network timers. Each is the hash key of its label, and so equal on every client.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>

#include "game/core/text/hash_utility.h"
#include "platform/base/enum_names.h"

namespace Common {

// The timers that have a reserved slot in the network time manager.
enum class GameTimer : uint8_t { Game, Round };
ENUM_NAMES(GameTimer, Game, Round)

struct GameConst {
    static constexpr std::string_view GameTimerLabel = "GameTimer";
    static constexpr std::string_view RoundTimerLabel = "RoundTimer";
    static inline const uint32_t GameTimerTag = Utility::Cryptography::HashUtility::GetHashKeyCached(GameTimerLabel);
    static inline const uint32_t RoundTimerTag = Utility::Cryptography::HashUtility::GetHashKeyCached(RoundTimerLabel);

    static const std::map<uint32_t, GameTimer>& TimerMap() {
        static const std::map<uint32_t, GameTimer> map{{GameTimerTag, GameTimer::Game},
                                                       {RoundTimerTag, GameTimer::Round}};
        return map;
    }
};

struct LobbyConst {
    static constexpr std::string_view LobbyLongTimerLabel = "LobbyLongTimer";
    static constexpr std::string_view LobbyShortTimerLabel = "LobbyShortTimer";
    static inline const uint32_t LobbyLongTimerTag =
        Utility::Cryptography::HashUtility::GetHashKeyCached(LobbyLongTimerLabel);
    static inline const uint32_t LobbyShortTimerTag =
        Utility::Cryptography::HashUtility::GetHashKeyCached(LobbyShortTimerLabel);
};

}
