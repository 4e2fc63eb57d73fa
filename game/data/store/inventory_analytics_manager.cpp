/*
 * Listens to the transition, equipment and palette contexts and turns the batch each has received
 * into analytics events. The batch is not part of the completion event, so the handler fetches it
 * from the context that raised the event. The two Report overloads then walk the batch and send
 * events entry by entry.
 */
#include "game/data/store/inventory_analytics_manager.h"

#include "game/backend/services/analytics/game_analytics.h"
#include "game/data/items/i_items_data_context.h"
#include "game/data/rewards/color_palette_data_context.h"

namespace GameLayer::DataContexts::Analytics {

using namespace GameCore::Backend;
using namespace GameCore::DataContexts::Items;

// A batch is published for a refusal too, so it is read only when the answer that follows it is a success.
InventoryAnalyticsManager::InventoryAnalyticsManager(
    ITransitionDataContext& transitions, IEquipmentDataContext& equipment, IColorPaletteDataContext& palettes,
    GameCore::Backend::Analytics::EventsInterfaces::IGameAnalytics& analytics)
    : _analytics(analytics) {
    // The handlers hold references to the contexts, so those must live as long as the
    // subscriptions do.
    transitions.TransactionResponseComplete.Add(this, [this, &transitions](ResultCode code) {
        if (code == ResultCode::Success) Report(transitions.ReceivedProductTransition().Value());
    });
    equipment.EquipmentComplete.Add(this, [this, &equipment](ResultCode code) {
        if (code == ResultCode::Success) Report(equipment.ReceivedEquipmentResponse().Value());
    });
    palettes.PurchasePaletteComplete.Add(this, [this, &palettes](ResultCode, const std::vector<std::string>&) {
        Report(palettes.ReceivedPaletteTransition().Value());
    });
}

void InventoryAnalyticsManager::Report(const std::vector<Catalog::TransactionData>& transactions) {
    for (const Catalog::TransactionData& each : transactions) {
        if (each.UpgradeState)
            _analytics.ItemUpgrade(each.CategoryKey, each.ProductKey);
        else
            _analytics.ItemPurchase(each.CategoryKey, each.ProductKey);
        // Sent alongside either event: an upgrade priced 300 gives an ItemUpgrade and a
        // CurrencySpend of 300 under the same category and product.
        _analytics.CurrencySpend(each.CurrencyKey, static_cast<float>(each.Price), each.CategoryKey, each.ProductKey);
    }
}

void InventoryAnalyticsManager::Report(const std::vector<Catalog::ItemEquipInfo>& equips) {
    for (const Catalog::ItemEquipInfo& each : equips) _analytics.ItemEquip(each.CategoryKey, each.ItemKey);
}

}
