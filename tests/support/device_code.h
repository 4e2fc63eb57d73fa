#pragma once

#include <string>
#include <string_view>

#include "platform/base/digest.h"

namespace Testing {

// The code of a test's device of this name, as strong as the game's own: 32 hexadecimal digits.
inline std::string DeviceCode(std::string_view name) {
    return Engine::ToHex(Engine::Sha256(Engine::AsBytes(std::string(name)))).substr(0, 32);
}

}
