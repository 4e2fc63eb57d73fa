// What the room events of factories and registries have in common.
#pragma once

#include <optional>

#include "game/network/core/caching_option.h"
#include "platform/base/errors.h"

namespace GameCore::Entities::Network::Factories::ProductEvents {

// The room knows a product by the same 16 bits, read as a signed number.
inline GameCore::Network::CachingOption Cached(GameCore::Network::CachingBehaviour behaviour, uint16_t productId) {
    return {behaviour, int32_t{static_cast<int16_t>(productId)}};
}

// The id of the factory or registry that an event is for.
inline uint8_t Addressee(std::optional<uint8_t> subCode) {
    if (!subCode) throw Engine::InvalidOperationError("The event has no sub-code.");
    return *subCode;
}

}
