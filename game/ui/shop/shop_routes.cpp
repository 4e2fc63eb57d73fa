/*
 * Builds the shop's part of the route tree below a node that the caller passes in. The inventory
 * node gets one store node per item category, and each store node gets a recolouring screen, both
 * keyed by that category's Screens. The premium store and money branches are then repeated below
 * both screens.
 */
#include "game/ui/shop/shop_routes.h"

#include "game/ui/shop/colored/colored_presenters.h"
#include "game/ui/shop/inventory/inventory_presenter.h"
#include "game/ui/shop/money/money_presenters.h"
#include "game/ui/shop/premium/premium_kit_presenter.h"
#include "game/ui/shop/premium/premium_store_presenter.h"
#include "game/ui/shop/store/store_presenters.h"

namespace GameLayer::UserInterface::Panels {

namespace {

template <class TCategory, class TStorePresenter>
void AddStoreBranch(INode& inventory) {
    INode& store = inventory.AddRoute<TStorePresenter>(TCategory::Screens.Store.ViewKey);
    INode& colored = store.AddRoute<Colored::ColoredItemPresenter<TCategory>>(TCategory::Screens.Colored.ViewKey);
    // The store screen needs these branches too, because the item store asks its own route for
    // InteractionMoneyKey and PremiumStoreKey.
    for (INode* screen : {&colored, &store}) {
        AddPremiumStoreBranch(*screen);
        AddMoneyBranch(*screen);
    }
}

}

void AddPremiumStoreBranch(INode& parent) {
    parent.AddRoute<Store::PremiumStorePresenter>(PremiumStoreKey)
        .AddSubRoute<Money::SimpleMoneyPresenter>(SimpleMoneyKey)
        .AddSubRoute<PremiumKitPresenter>(PremiumKitKey);
}

// Hangs another premium store branch below the counter's own node.
void AddMoneyBranch(INode& parent) {
    AddPremiumStoreBranch(parent.ToSub<Money::InteractionMoneyPresenter>(InteractionMoneyKey));
}

void AddInventoryBranch(INode& parent) {
    INode& inventory = parent.AddRoute<InventoryPresenter>("inventory_view");
    AddStoreBranch<PrimaryWeaponCategory, Store::PrimaryWeaponStorePresenter>(inventory);
    AddStoreBranch<SecondaryWeaponCategory, Store::SecondaryWeaponStorePresenter>(inventory);
    AddStoreBranch<AvatarCategory, Store::AvatarStorePresenter>(inventory);
    AddStoreBranch<ShipCategory, Store::ShipStorePresenter>(inventory);
}

}
