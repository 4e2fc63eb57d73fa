/*
 * Turns bot numbers into equipment once the balance is known. A request joins a queue, which is
 * built at once if a table exists and otherwise when Calculated is raised. Each build draws its
 * choices from the balance, stores a container under the bot's number and then announces it.
 * Initialize must have subscribed for waiting bots to be built.
 */
#include "game/data/session_equipment/bot_equipment_context.h"

namespace GameCore::DataContexts::SessionEquipment::Impl {

void BotEquipmentContext::Dispose() {
    _bots.clear();
    _balance.Calculated.Remove(this, &BotEquipmentContext::BuildRequestedBots);
}

const Items::UserItems::EquipmentSlots* BotEquipmentContext::FindEquipment(int botId) const {
    const auto* container = _bots.Find(botId);
    // The pointer leads into the stored container, so don't keep it across a rebuild of that bot
    // or Dispose.
    return container ? &(*container)->UserEquipment().Slots() : nullptr;
}

void BotEquipmentContext::EquipmentRequest(const std::vector<int>& bots) {
    _requestedBots.insert(_requestedBots.end(), bots.begin(), bots.end());
    if (_balance.IsCalculated()) BuildRequestedBots();
}

// A table that a peer sent may lack a category, and a build then fails: the bots not yet built go on waiting for the
// next calculation.
void BotEquipmentContext::BuildRequestedBots() {
    // The queue is emptied first, so a request made by a listener during a build goes into a fresh
    // vector and leaves this loop's iterators valid.
    const std::vector<int> waiting = std::exchange(_requestedBots, {});
    for (auto bot = waiting.begin(); bot != waiting.end(); ++bot) {
        try {
            Build(*bot);
        } catch (...) {
            // The failing bot goes back too, ahead of newer requests. If 8 fails among 7, 8 and 9,
            // then 7 stays built while 8 and 9 wait.
            _requestedBots.insert(_requestedBots.begin(), bot, waiting.end());
            throw;
        }
    }
}

void BotEquipmentContext::Build(int botId) {
    using Items::ItemCategoryType;
    using Items::ItemSlotType;

    const auto container = _containerProvider.CreateContainer();
    const Items::ColorPreset preset = _balance.GenerateBotPreset(_balance.GenerateCoef01(botId, 0));
    const auto give = [&](int offset, ItemCategoryType category, ItemSlotType slot, const Items::ColorMap& colors) {
        // One coefficient picks both level and key. The offset gives each item its own draw, with
        // 0 used for the colours; clients must use the same offsets to get the same bots.
        const float coef = _balance.GenerateCoef01(botId, offset);
        const auto level = Engine::ToInteger<uint16_t>(_balance.GenerateBotItemLvl(coef, category));
        container->TryToWriteItem(category, slot, _balance.GenerateBotItemKey(coef, category), level, colors);
    };
    give(1, ItemCategoryType::Avatar, ItemSlotType::Avatar, preset.Avatar);
    give(2, ItemCategoryType::Ship, ItemSlotType::Ship, preset.Ship);
    give(3, ItemCategoryType::PrimaryWeapon, ItemSlotType::PrimaryWeapon, preset.PrimaryWeapon);
    give(4, ItemCategoryType::SecondaryWeapon, ItemSlotType::SecondaryWeapon, preset.SecondaryWeapon);

    // Stored before the event, so that a listener calling FindEquipment gets the new items.
    _bots[botId] = container;
    BotItemsUpdated(botId);
}

}
