/*
 * Joins two equipment sources behind one user id. Queries and requests go to the players' source
 * or the bots' by the id's tag, and a player's id is first turned into an account id. In the other
 * direction, updates from both sources come back as EquipmentChanged with a user id.
 */
#include "game/data/session_equipment/session_equipment_context.h"

namespace GameCore::DataContexts::SessionEquipment::Impl {

using Network::UserTag;

void SessionEquipmentContext::Initialize() {
    _equipmentProvider.PlayerItemsUpdated.Add(_subscriptions,
                                              [this](uint64_t accountId) { OnPlayerItemsUpdated(accountId); });
    _equipmentProvider.ResponseFailed.Add(_subscriptions, [this](auto, auto) { EquipmentPlayersFailed(); });
    _botEquipmentProvider.BotItemsUpdated.Add(_subscriptions, [this](int botId) {
        EquipmentChanged({UserTag::Bot, botId});
    });
    _botEquipmentProvider.BotResponseFailed.Add(_subscriptions, [this](auto, auto) { EquipmentBotsFailed(); });
}

void SessionEquipmentContext::Dispose() {
    // The handlers are cut off first, so an update raised during the reset would not reach this
    // object's listeners.
    _subscriptions.EndLife();
    ClearSessionEquipment();
}

const Items::UserItems::EquipmentSlots* SessionEquipmentContext::FindEquipment(UserId userId) const {
    if (userId.Tag == UserTag::Bot) return _botEquipmentProvider.FindEquipment(userId.Id);
    if (userId.Tag == UserTag::Player) return _equipmentProvider.FindEquipment(_sessionController.GetAccountId(userId));
    // An id with neither tag has no equipment, and EquipmentRequest skips it as well.
    return nullptr;
}

void SessionEquipmentContext::EquipmentRequest(const std::vector<UserId>& usersIds) {
    std::vector<uint64_t> players;
    std::vector<int> bots;
    for (const UserId user : usersIds) {
        if (user.Tag == UserTag::Bot) bots.push_back(user.Id);
        if (user.Tag == UserTag::Player) players.push_back(_sessionController.GetAccountId(user));
    }
    if (!players.empty()) _equipmentProvider.PlayersEquipmentRequest(players);
    // Bots can be built within this call, so EquipmentChanged may be raised before it returns.
    if (!bots.empty()) _botEquipmentProvider.EquipmentRequest(bots);
}

// The answer can outlast the player's stay in the room.
void SessionEquipmentContext::OnPlayerItemsUpdated(uint64_t accountId) {
    UserId user;
    // The account must still map to a user, and that user must be online; otherwise the answer is
    // dropped.
    if (_sessionController.TryGetUserByAccountId(accountId, user) && _sessionController.IsOnline(user))
        EquipmentChanged(user);
}

}
