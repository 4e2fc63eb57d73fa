/*
 * Turns the store's answer about updates into one of three courses: go on without one, hold the
 * caller during an immediate update, or let a flexible one run by itself. The query and the
 * immediate update are polled by yielding to the caller. The flexible branch starts an engine
 * routine and returns at once; that routine polls the download, then hands the install to a yes/no
 * box, whose callback starts the last routine. Both routines belong to the message box manager and
 * keep a reference to the update manager, which must outlive them.
 */
#include "game/app/scenes/app_update_check.h"

#include "game/core/logging/debug_log.h"

namespace GameLayer::Scenes::Preloader {

using GameCore::Logging::DebugLog;
using GameCore::Logging::LogCtg;
using GameCore::UserInterfaceFramework::MessageBoxes::IMsgBoxManager;
using Online::AppUpdateType;
using Utility::Flow::Routines::TaskStatus;

namespace {

// Priorities 0 and 1 are ignored, 2 and 3 ask for a flexible update, and 4 and up for an immediate
// one. Where the store does not allow the immediate kind, a priority of 5 falls through to the
// flexible branch.
constexpr int LowestUpdatePriority = 2;
constexpr int ImmediateUpdatePriority = 4;
constexpr float UpdatePollSeconds = 5;

// The interface itself is not Tracked, so this casts across to the implementation's other base. It
// gives null for a manager that does not derive from Engine::Tracked.
Engine::Owner OwnerOf(IMsgBoxManager& msgBoxManager) { return dynamic_cast<Engine::Tracked*>(&msgBoxManager); }

// A store that installs the update restarts the game, so coming back means that it failed.
Engine::Routine EndFlexibleUpdate(Online::AppUpdates& appUpdateManager, Online::AppUpdateInfo info) {
    co_await appUpdateManager.CompleteUpdate();
    DebugLog::ErrorFormat(LogCtg::AppUpdate, "Background update app failed. Version Code: {0}",
                          info.AvailableVersionCode);
}

// Takes info by value, because the query result it comes from is gone once CheckAppUpdate ends,
// long before the download does.
Engine::Routine StartFlexibleUpdate(Online::AppUpdates& appUpdateManager, Online::AppUpdateInfo info,
                                    IMsgBoxManager& msgBoxManager) {
    const Online::StoreRequest download = appUpdateManager.StartUpdate(info, AppUpdateType::Flexible);
    msgBoxManager.ShowOkMsg("begin_update");
    while (!download.IsDone()) co_await Engine::Seconds(UpdatePollSeconds);
    if (!download.IsSuccessful()) co_return;

    const Engine::Owner owner = OwnerOf(msgBoxManager);
    // May run after this routine has ended, so it holds copies of owner and info; the captured
    // reference is to the manager itself, not to this frame.
    const Engine::Callback<> install(
        owner, [owner, &appUpdateManager, info] { Engine::Start(owner, EndFlexibleUpdate(appUpdateManager, info)); });
    msgBoxManager.ShowYesNoMsg("update_is_ready", {}, {}, install, false);
}

}

Utility::Flow::Routines::TaskRoutine CheckAppUpdate(Online::AppUpdates& appUpdateManager,
                                                    IMsgBoxManager& msgBoxManager) {
    DebugLog::Warning(LogCtg::AppUpdate, "Check new version");
    const auto query = appUpdateManager.GetAppUpdateInfo();
    while (!query.IsDone()) co_yield TaskStatus::Continue;

    // Bound before the success test, but no branch reads it until failure has been ruled out.
    const Online::AppUpdateInfo& info = query.Result();
    if (!query.IsSuccessful()) {
        DebugLog::WarningFormat(LogCtg::AppUpdate, "Can't update app with error code: {0:G}", query.Error());
    } else if (info.Availability != Online::UpdateAvailability::UpdateAvailable) {
        DebugLog::WarningFormat(LogCtg::AppUpdate, "Update is unavailable now.\n{0}", info);
    } else if (info.Priority < LowestUpdatePriority) {
        DebugLog::Warning(LogCtg::AppUpdate, "Have update but low priority, ignore this");
    } else if (info.Priority >= ImmediateUpdatePriority && info.IsUpdateTypeAllowed(AppUpdateType::Immediate)) {
        // However the request ends, reaching the line after the wait is logged as a failure, for
        // the reason given at EndFlexibleUpdate.
        const Online::StoreRequest update = appUpdateManager.StartUpdate(info, AppUpdateType::Immediate);
        while (!update.IsDone()) co_yield TaskStatus::Continue;
        DebugLog::ErrorFormat(LogCtg::AppUpdate, "Update app failed. Version Code: {0}", info.AvailableVersionCode);
    } else if (info.IsUpdateTypeAllowed(AppUpdateType::Flexible)) {
        Engine::Start(OwnerOf(msgBoxManager), StartFlexibleUpdate(appUpdateManager, info, msgBoxManager));
    } else {
        DebugLog::ErrorFormat(LogCtg::AppUpdate, "Update app failed, type of update undefined. \nInfo: \n{0}", info);
    }
}

}
