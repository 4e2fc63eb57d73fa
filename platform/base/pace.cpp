#include "platform/base/pace.h"

namespace Engine {

void Pace::Count(double now) {
    if (IsRested(now)) {
        _since = now;
        _owed = 0;
    }
    _owed += 1;
}

bool Pace::Take(double now) {
    if (!Allows(now)) return false;
    Count(now);
    return true;
}

}
