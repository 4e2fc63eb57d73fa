#include "game/ui/shop/rewards/tween_group_runner.h"

#include "game/core/logging/debug_log.h"

namespace GameLayer::UserInterface::Panels::Rewards {

void TweenGroupRunner::Run(bool isForce) {
    if (_scheduleData.empty())
        return GameCore::Logging::DebugLog::Warning("Group can't be run. Schedule data is empty");
    // The schedule is kept: the view's controls give up their changes when they start, and a skip needs them again.
    for (const auto& entry : _scheduleData) entry->Schedule();
    _runCommand.Execute(isForce);
    if (isForce) _onForceComplete();
}

}
