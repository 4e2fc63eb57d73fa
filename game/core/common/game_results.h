// What a match counts for each player and team, and the verdicts that it can end in.
#pragma once

#include <cstdint>

#include "platform/base/enum_names.h"

namespace Common {

enum class GameResultState : uint8_t { None, Win, Lose, Draw, Leave, GoodGame, NotBadGame, BadGame, GoodAssist, Mvp };
ENUM_NAMES(GameResultState, None, Win, Lose, Draw, Leave, GoodGame, NotBadGame, BadGame, GoodAssist, Mvp)

enum class GameStatisticKey : int32_t { Score, Kills, Deaths, Assists, Objective, Points };
ENUM_NAMES(GameStatisticKey, Score, Kills, Deaths, Assists, Objective, Points)

}
