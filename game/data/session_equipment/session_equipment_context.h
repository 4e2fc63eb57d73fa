// Answers what a participant carries, by asking the players' source or the bots'. It keeps nothing itself.
#pragma once

#include "game/data/session_equipment/bot_equipment_context.h"
#include "game/data/session_equipment/i_session_equipment_context.h"

namespace GameCore::DataContexts::SessionEquipment::Impl {

// The three services are held by reference and not owned, so they must outlive this object. The
// handlers exist only between Initialize and Dispose.
class SessionEquipmentContext final : public Engine::Tracked,
                                      public ISessionEquipmentProvider,
                                      public Di::IInitializable,
                                      public Di::IDisposable {
public:
    SessionEquipmentContext(Items::IEquipmentDataProvider& equipmentProvider,
                            Network::Sessions::Interfaces::ISessionController& sessionController,
                            IBotEquipmentProvider& botEquipmentProvider)
        : _equipmentProvider(equipmentProvider),
          _sessionController(sessionController),
          _botEquipmentProvider(botEquipmentProvider) {}

    void Initialize() override;
    void Dispose() override;

    // Null when the source has nothing for the participant. The pointer belongs to that source.
    const Items::UserItems::EquipmentSlots* FindEquipment(UserId userId) const override;
    // Takes players and bots mixed in one list and sends each source a single request, or none if
    // it has no one to look up.
    void EquipmentRequest(const std::vector<UserId>& usersIds) override;
    Items::IEquipmentDataProvider& UserEquipmentProvider() const override { return _equipmentProvider; }
    IBotEquipmentProvider& BotEquipmentProvider() const override { return _botEquipmentProvider; }
    // Dispose calls this too.
    void ClearSessionEquipment() override { _equipmentProvider.ResetPlayerEquipment(); }

private:
    // The players' source knows accounts only, so the update is translated to a user id here.
    void OnPlayerItemsUpdated(uint64_t accountId);

    Items::IEquipmentDataProvider& _equipmentProvider;
    Network::Sessions::Interfaces::ISessionController& _sessionController;
    IBotEquipmentProvider& _botEquipmentProvider;
    // The handlers capture this object and are tied to this member's life, which lets Dispose end
    // them all at once while the object itself still exists.
    Engine::Tracked _subscriptions;
};

}
