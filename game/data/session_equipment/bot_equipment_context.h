// Builds and keeps the four items of each bot of a room, from the bot balance. Bots are named by their number.
#pragma once

#include "game/data/session_equipment/bot_calculation_context.h"

namespace GameCore::DataContexts::SessionEquipment {

class IBotEquipmentProvider : public Items::IEquipmentSource<int> {
public:
    Engine::Event<int> BotItemsUpdated;
    // Equipment that is built here cannot fail, so this source never raises it.
    Backend::BackendFailureEvent BotResponseFailed;

    // At once, or as soon as the balance has been calculated.
    virtual void EquipmentRequest(const std::vector<int>& bots) = 0;
};

namespace Impl {

class BotEquipmentContext final : public Engine::Tracked,
                                  public IBotEquipmentProvider,
                                  public Di::IDisposable,
                                  public Di::IInitializable {
public:
    BotEquipmentContext(Items::IEquipmentContainerProvider& containerProvider, IBotCalculationListener& balance)
        : _containerProvider(containerProvider), _balance(balance) {}

    void Initialize() override { _balance.Calculated.Add(this, &BotEquipmentContext::BuildRequestedBots); }
    void Dispose() override;

    const Items::UserItems::EquipmentSlots* FindEquipment(int botId) const override;
    void EquipmentRequest(const std::vector<int>& bots) override;

private:
    void BuildRequestedBots();
    void Build(int botId);

    Items::IEquipmentContainerProvider& _containerProvider;
    IBotCalculationListener& _balance;
    Engine::OrderedMap<int, std::shared_ptr<Items::Interfaces::IUserItemsContainer>> _bots;
    std::vector<int> _requestedBots;
};

}
}
