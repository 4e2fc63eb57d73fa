// The inventory's refusals. They answer false, so that a request can return them.
#pragma once

#include "game/core/logging/debug_log.h"

namespace GameLayer::InventorySystem {

bool Refuse(std::string_view warning, const auto&... args) {
    GameCore::Logging::DebugLog::WarningFormat(GameCore::Logging::LogCtg::Inventory, warning, args...);
    return false;
}

bool RefuseWithError(std::string_view error, const auto&... args) {
    GameCore::Logging::DebugLog::ErrorFormat(GameCore::Logging::LogCtg::Inventory, error, args...);
    return false;
}

}
