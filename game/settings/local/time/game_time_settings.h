// The two arguments of a step engine.
#pragma once

#include <cstdint>

#include "game/core/config/game_config_base.h"

namespace GameCore::TimeService {

struct GameTimeSettings final : Configuration::GameConfigBase {
    // Steps per second.
    uint16_t TickRate = 30;
    // Decimal digits kept in reported times.
    uint16_t TimePrecision = 4;

    STORED_FIELDS(TickRate, TimePrecision)
};

}
