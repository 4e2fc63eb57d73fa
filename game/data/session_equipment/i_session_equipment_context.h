// What each participant of a session, player or bot, has equipped. The queries are those of IEquipmentSource; for a
// participant whose equipment has not arrived, GetItems gives -1.
#pragma once

#include "game/data/items/equipment_source.h"
#include "game/network/core/user_id.h"

namespace GameCore::DataContexts::Items {
class IEquipmentDataProvider;
}

namespace GameCore::DataContexts::SessionEquipment {

class IBotEquipmentProvider;

class ISessionEquipmentContext : public Items::IEquipmentSource<Network::UserId> {
public:
    using UserId = Network::UserId;

    // That participant's equipment has arrived or changed.
    Engine::Event<UserId> EquipmentChanged;
    Engine::Event<> EquipmentPlayersFailed;
    Engine::Event<> EquipmentBotsFailed;

    virtual void EquipmentRequest(const std::vector<UserId>& usersIds) = 0;

private:
    int CountWithoutEquipment() const final { return -1; }
};

class ISessionEquipmentProvider : public ISessionEquipmentContext {
public:
    virtual Items::IEquipmentDataProvider& UserEquipmentProvider() const = 0;
    virtual IBotEquipmentProvider& BotEquipmentProvider() const = 0;
    // Forgets the other players' equipment. The bots' ends with the room.
    virtual void ClearSessionEquipment() = 0;
};

}
