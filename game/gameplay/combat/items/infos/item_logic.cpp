/*
 * Takes the amount for a healing item, storing it and marking it as present only if it is
 * positive.
 */
#include "game/gameplay/combat/items/infos/item_logic.h"

#include "game/core/logging/debug_log.h"

namespace GameCore::Items::ItemLogic::BaseLogic {

void HealingItemLogicBase::SetAmount(float amount) {
    // Written as a negation so that NaN is refused too, along with 0 and negatives.
    if (!(amount > 0)) {
        Logging::DebugLog::WarningFormat(Logging::LogCtg::GamePlay, "Healing logic can`t have negative values ({0}).",
                                         amount);
        return;
    }
    // Stored before the flag is raised, so an override of SetHasAmount already sees the new
    // amount.
    HealingAmount = amount;
    SetHasAmount(true);
}

}
