// The shop's branches of the menu's route tree. Each call adds new nodes below `parent`.
#pragma once

#include "game/ui/screen.h"

namespace GameLayer::UserInterface::Panels {

void AddPremiumStoreBranch(INode& parent);
// The currency counter, and the premium store that a click on it opens.
void AddMoneyBranch(INode& parent);
// The inventory, its four stores and their recolouring screens.
void AddInventoryBranch(INode& parent);

}
