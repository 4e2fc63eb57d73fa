// Turns the purchases, upgrades and equips that the backend has accepted into analytics events.
#pragma once

#include "game/backend/store_providers.h"
#include "platform/di/life_cycle.h"

namespace GameCore::Backend::Analytics::EventsInterfaces {
class IGameAnalytics;
}
namespace GameCore::DataContexts::Items {
class IColorPaletteDataContext;
class IEquipmentDataContext;
class ITransitionDataContext;
}

namespace GameLayer::DataContexts::Analytics {

// Works through its subscriptions alone: once constructed, it needs no call except Dispose. The
// contexts are not kept as members, since the handlers hold the references they need.
class InventoryAnalyticsManager final : public Engine::Tracked, public Di::IDisposable {
public:
    InventoryAnalyticsManager(GameCore::DataContexts::Items::ITransitionDataContext& transitions,
                              GameCore::DataContexts::Items::IEquipmentDataContext& equipment,
                              GameCore::DataContexts::Items::IColorPaletteDataContext& palettes,
                              GameCore::Backend::Analytics::EventsInterfaces::IGameAnalytics& analytics);

    // Ends the tracked life of the object without waiting for the destructor.
    void Dispose() override { EndLife(); }

private:
    // The type of the batch chooses the overload. An entry here yields two events, an equip entry
    // just one.
    void Report(const std::vector<GameCore::Backend::Catalog::TransactionData>& transactions);
    void Report(const std::vector<GameCore::Backend::Catalog::ItemEquipInfo>& equips);

    GameCore::Backend::Analytics::EventsInterfaces::IGameAnalytics& _analytics;
};

}
