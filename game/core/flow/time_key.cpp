/*
 * Gives a key as text, with a fixed form for Invalid, whose time is NaN.
 */
#include "game/core/flow/time_key.h"

#include "platform/base/format.h"

namespace Utility::Flow::Schedulers {

std::string TimeKey::ToString() const {
    if (*this == Invalid) return "[TimeKey: Invalid]";
    return Engine::Format("[TimeKey: {{{0}: {1}, {2}: {3}}}]", "Id", Id, "Time", Time);
}

}
