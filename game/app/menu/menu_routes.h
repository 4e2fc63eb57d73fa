// Every screen of the menu, and which can be opened from which.
#pragma once

#include "game/ui/screen.h"

namespace GameLayer::Scenes::Menu {

constexpr const char* FirstEnterRoute = "first_enter_view";
constexpr const char* MainMenuRoute = "main_menu_view";

void AddMenuRoutes(UserInterface::IUiSceneController& scene);

}
