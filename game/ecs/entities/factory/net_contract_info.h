// The ticks at which a network contract begins and ends.
#pragma once

#include <cstdint>

namespace GameCore::NetworkContracts {

struct NetContractConstructInfo {
    uint16_t StartTick = 0;
};

struct NetContractDestructInfo {
    uint16_t EndTick = 0;
};

}
