/*
 * Adds costs to what is owed, restarting from now once rested so that idle time is not carried
 * over.
 */
#include "platform/base/pace.h"

namespace Engine {

void Pace::Count(double now, double cost) {
    if (IsRested(now)) {
        _since = now;
        _owed = 0;
    }
    _owed += cost;
}

bool Pace::Take(double now, double cost) {
    if (!Allows(now, cost)) return false;
    Count(now, cost);
    return true;
}

}
