// Asks the app store whether an update is due, and starts the kind that its priority calls for. Whatever comes of it,
// the game goes on.
#pragma once

#include "game/core/flow/task_status.h"
#include "game/ui/routes/presenters/dialog_contracts.h"
#include "platform/base/routine.h"
#include "platform/online/phone/app_store.h"

namespace GameLayer::Scenes::Preloader {

// A flexible update outlives the scene that began it: it goes on for as long as the message boxes exist.
Utility::Flow::Routines::TaskRoutine CheckAppUpdate(
    Online::AppUpdates& appUpdateManager,
    GameCore::UserInterfaceFramework::MessageBoxes::IMsgBoxManager& msgBoxManager);

}
