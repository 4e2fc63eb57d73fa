/*
 * Bounds checks that a change info runs before it touches its shared list, so a bad index throws
 * with nothing changed.
 */
#include "game/ui/routes/tweens/tween_data.h"

#include "game/core/logging/debug_log.h"
#include "platform/base/errors.h"
#include "platform/base/format.h"

namespace GameCore::UserInterfaceFramework::TweenAnimation::Data {

void ChangeInfoBase::CheckIndex(int idx, int length) {
    if (idx < 0 || idx >= length)
        throw Engine::OverflowError(Engine::Format("Current Idx {0} Length {1}", idx, length));
}

void ChangeInfoBase::CheckRange(int idxFrom, int count, int length) {
    // An empty info switched as a whole ends here with a warning, and the caller's loop then runs
    // zero times.
    if (count == 0) return Logging::DebugLog::WarningFormat("Count can't be {0}", count);
    if (idxFrom == 0 && count == 1) return CheckIndex(0, length);
    if (idxFrom < 0) throw Engine::OverflowError(Engine::Format("Idx From {0} Length {1}", idxFrom, length));
    // Summed in 64 bits so that it can't wrap; from 2, a count of 3 gives 4, which throws at
    // length 4.
    const std::int64_t last = std::int64_t{idxFrom} + count - 1;
    if (last >= length) throw Engine::OverflowError(Engine::Format("Last Idx {0} Length {1}", last, length));
}

}
