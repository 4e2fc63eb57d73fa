// The item store's product panel: prices, stats, buying, upgrading and selecting, and the backend's answers.
#include "game/data/store/inventory_money_data_context.h"
#include "game/gameplay/combat/items/infos/item_catalogs.h"
#include "game/presentation/audio/ui_audio_manager.h"
#include "game/ui/shop/store/item_store_presenter_base.h"
#include "platform/localisation/localisation.h"

namespace GameLayer::UserInterface::Panels::Store {

using Previews::IParticleHolder;

// The names have to match those that the view looks up. The level shares its switch with
// ownership, so it is hidden for a product that the player lacks.
void ItemStorePresenterBase::BindProduct(BindContext& context) {
    context.TextData("ItemCategoryName", _itemCategoryProperty);
    context.TextData("Name", _nameProperty);
    context.TextData("Description", _descriptionProperty);
    context.TextData("Level", _levelProperty);
    context.Bind("LevelActivation", _ownedProperty);
    context.Bind("LockedActivation", _lockedProperty);
    context.BindItems("StatsCollection", _statsReactiveCollection);
    context.Bind("DistanceBarEnabled", _distanceBarEnabled);
    context.Trigger("DistanceBarCoefs", _distanceBarCoefficients);
    context.TextData("MinDistanceLabel", _minDistance);
    context.TextData("MaxDistanceLabel", _maxDistance);
}

void ItemStorePresenterBase::BindActions(BindContext& context) {
    context.Bind("RecolorInteraction", _ownedProperty);
    context.Bind("RecolorTextInteraction", _ownedProperty);
    context.Bind("RecolorColor", _recolorColorProperty);
    context.Signal("RecolorClick", this, &ItemStorePresenterBase::OnRecolorClick);

    context.Bind("SelectInteraction", _selectableProperty);
    context.Bind("SelectTextInteraction", _selectableProperty);
    context.Bind("SelectedTextInteraction", _selectedProperty);
    context.Bind("LockedTextInteraction", _lockedProperty);
    context.Bind("SelectColor", _selectColorProperty);
    context.Signal("SelectClick", this, &ItemStorePresenterBase::OnSelectClick);

    context.Bind("BuyActivation", _buy.Activation);
    context.Bind("BuyInteraction", _buy.Interaction);
    context.Bind("BuyColor", _buy.Color);
    context.TextData("ItemPrice", _buy.Price);
    context.Bind("BuyConfirmActivation", _buy.Confirmation);
    // The price is looked up at the click, so it belongs to the product on show at that moment and
    // not to the one at binding time.
    context.Signal("BuyClick", this, [this] { OpenConfirmation(_buy, TryGetItemPrice(CurrentProduct())); });
    context.Signal("BuyConfirmClick", this, &ItemStorePresenterBase::OnConfirmBuyClick);
    context.Signal("BuyCancelClick", this, [this] { CloseConfirmation(_buy); });

    context.Bind("UpgradeActivation", _upgrade.Activation);
    context.Bind("UpgradeInteraction", _upgrade.Interaction);
    context.Bind("UpgradeColor", _upgrade.Color);
    context.TextData("UpgradePrice", _upgrade.Price);
    context.Bind("UpConfirmActivation", _upgrade.Confirmation);
    context.Signal("UpgradeClick", this, [this] { OpenConfirmation(_upgrade, TryGetUpgradePrice(CurrentProduct())); });
    context.Signal("UpConfirmClick", this, &ItemStorePresenterBase::OnConfirmUpClick);
    context.Signal("UpCancelClick", this, [this] { CloseConfirmation(_upgrade); });
}

// Works out the whole panel again from the inventory, the prices and the two confirmation flags.
// Anything that changes one of these has to call it afterwards, or the buttons show the old state.
void ItemStorePresenterBase::RefreshProduct(const Product& product) {
    auto& inventory = _services.InventoryOperations;
    _nameProperty.SetValue(GetLocalizedValue(_services.Language, ItemNamePathPart + product.LocalizationKey()));
    _descriptionProperty.SetValue(
        GetLocalizedValue(_services.Language, ItemDescriptionPathPart + product.LocalizationKey()));

    // The starting value for a product that is not owned, so that its stats can be shown before it
    // is bought.
    std::uint16_t level = 1;
    std::string equippedKey;
    const bool isOwned = inventory.TryGetItemLevel(product.Key(), level);
    // The equipped key is compared only after the lookup has succeeded, and a product that is not
    // owned can't count as equipped.
    const bool isEquipped = isOwned && inventory.TryGetEquippedItem(equippedKey) && equippedKey == product.Key();
    RefreshOwnership(isOwned, isEquipped);
    RefreshOffer(_buy, !isOwned, TryGetItemPrice(product));
    RefreshOffer(_upgrade, isOwned, TryGetUpgradePrice(product));
    // Follows a newly equipped item, so that Back returns to that one and not to the one equipped
    // when the store opened.
    if (isEquipped) _lastEquippedIdx = IndexOf(product.Key()).value_or(_lastEquippedIdx);
    if (isOwned) {
        _levelProperty.SetValue(Localisation::ToText(level));
        // Browsing past a product that is not owned leaves the inventory's selection where it was.
        inventory.SelectItem(product.Key());
    }
    // While the upgrade confirmation is open, the rows show the values before and after the
    // upgrade.
    RefreshStats(CommonItemOf(product), level, _upgrade.Confirmation.Value());
}

// With no product on show, no button can be pressed.
void ItemStorePresenterBase::ClearProduct() {
    _nameProperty.SetValue("");
    _descriptionProperty.SetValue("");
    _distanceBarEnabled.SetValue(false);
    RefreshOwnership(false, false);
    RefreshOffer(_buy, false, {});
    RefreshOffer(_upgrade, false, {});
}

// The select button has three looks: grey for the equipped item, active for another owned one and
// inactive for one not owned. Recolouring depends on ownership alone, so it stays open for the
// equipped item.
void ItemStorePresenterBase::RefreshOwnership(bool isOwned, bool isEquipped) {
    const Engine::Color usable = isOwned ? _activeColor : _unActiveColor;
    _ownedProperty.SetValue(isOwned);
    _lockedProperty.SetValue(!isOwned);
    _selectableProperty.SetValue(isOwned && !isEquipped);
    _selectedProperty.SetValue(isEquipped);
    _selectColorProperty.SetValue(isEquipped ? _selectedColor : usable);
    _recolorColorProperty.SetValue(usable);
}

// The button stays clickable when money is short. With a price of 300 and a balance of 250,
// Interaction is true but the button has the inactive colour and the price the worse one. The
// click then reaches OpenConfirmation, which shows the message about money instead of the panel.
void ItemStorePresenterBase::RefreshOffer(Offer& offer, bool isOffered, std::optional<int> price) {
    const bool isUsable = isOffered && !offer.Confirmation.Value();
    // The test for a price comes first, as an empty optional must not be read.
    const bool isAffordable = price && *price <= _services.Money.Money();
    offer.Activation.SetValue(isOffered);
    offer.Interaction.SetValue(isUsable);
    offer.Color.SetValue(isUsable && isAffordable ? _activeColor : _unActiveColor);
    // The price text keeps its old value here, which does not show because Activation is off.
    if (!isOffered) return;
    const char* colorCode = isAffordable ? BetterColorCode : WorseColorCode;
    offer.Price.SetValue(price ? WithColor(colorCode, Localisation::ToText(*price, "#,##0")) : "");
}

void ItemStorePresenterBase::RefreshStats(const ICommonItem* commonItem, std::uint16_t level, bool isUpgradeState) {
    // Level 0 has no stats to show, so the rows and the bar stay as they were.
    if (level == 0) return;
    const auto bar = commonItem ? TryGetDistanceBarInfo(*commonItem, level) : std::nullopt;
    _distanceBarEnabled.SetValue(bar.has_value());
    if (bar) {
        // Two products can have the same range, and a plain SetValue would not tell the view about
        // an equal value.
        _distanceBarCoefficients.SetValueAndForceNotify({bar->MinValue, bar->MaxValue});
        _minDistance.SetValue(bar->MinLabel);
        _maxDistance.SetValue(bar->MaxLabel);
    }
    for (const auto& row : _statsReactiveCollection.Items()) {
        // Without a common item the rows go to zero, so they don't keep the numbers of the product
        // shown before.
        const StatsValue value = commonItem ? GetStatsValue(row->Key(), level, *commonItem) : StatsValue();
        if (isUpgradeState)
            row->SetUpgradeStats(value.Current, value.Next, value.Base);
        else
            row->SetStats(value.Current, value.Base);
    }
}

std::string ItemStorePresenterBase::StatName(const std::string& key) const {
    return GetLocalizedValue(_services.Language, _itemFeatureCatalog[key]);
}

std::optional<int> ItemStorePresenterBase::TryGetItemPrice(const Product& product) const {
    const auto& prices = product.BackEndInfo().VirtualCurrencyPrices;
    // Checked first because at() throws for a missing key.
    return prices.contains(Currency) ? std::optional(prices.at(Currency)) : std::nullopt;
}

std::optional<int> ItemStorePresenterBase::TryGetUpgradePrice(const Product& product) const {
    const ICommonItem* commonItem = CommonItemOf(product);
    // Upgrade prices are filed under the currency's key, not under its type. Find gives null if
    // the item has none in this currency.
    const auto* prices =
        commonItem ? commonItem->UpgradePrices().Find(_services.Money.GetCurrency(Currency).Key) : nullptr;
    if (!prices) return {};
    // The price is that of the step up from the present level, with 1 as the starting value for a
    // product that is not owned.
    std::uint16_t level = 1;
    _services.InventoryOperations.TryGetItemLevel(product.Key(), level);
    // Fractions are rounded up, so 99.2 costs 100.
    return Engine::CeilToInt(prices->GetValue(level));
}

// Tests the balance before the panel opens. The flag has to be set before RefreshProduct, which
// then locks the button and, for an upgrade, switches the stats to their before and after form.
void ItemStorePresenterBase::OpenConfirmation(Offer& offer, std::optional<int> price) {
    _services.Audio.SimpleClick();
    int availableMoney = 0;
    if (!price || _services.InventoryOperations.NotEnoughMoney(Currency, *price, availableMoney))
        return OnNotEnoughMoney();
    offer.Confirmation.SetValue(true);
    RefreshProduct(CurrentProduct());
}

// Serves the cancel button and is also the first step of both confirm handlers.
void ItemStorePresenterBase::CloseConfirmation(Offer& offer) {
    _services.Audio.ConfirmClick();
    offer.Confirmation.SetValue(false);
    RefreshProduct(CurrentProduct());
}

// A missing price ends it silently, whereas a transaction that the inventory refuses is reported
// as a lack of money. The backend's own verdict comes later, in OnTransitionComplete.
bool ItemStorePresenterBase::Purchase(std::optional<int> price, bool upState) {
    if (!price) return false;
    if (_services.InventoryOperations.TryPrepareTransition(CurrentProduct().Key(), Currency, *price, upState))
        return true;
    OnNotEnoughMoney();
    return false;
}

void ItemStorePresenterBase::OnConfirmBuyClick() {
    CloseConfirmation(_buy);
    OnPostPurchase(Purchase(TryGetItemPrice(CurrentProduct()), false));
    _stands.ForEach<IParticleHolder>(&IParticleHolder::PlayLvlUp);
    // After a purchase the product is owned, so the buy button gives way to the upgrade button.
    // The preview is refreshed as well, because an owned product wears its saved colours. An
    // upgrade changes no ownership and needs just the panel.
    RefreshProduct(CurrentProduct());
    RefreshPreview(CurrentProduct());
}

void ItemStorePresenterBase::OnConfirmUpClick() {
    CloseConfirmation(_upgrade);
    OnPostUpgrade(Purchase(TryGetUpgradePrice(CurrentProduct()), true));
    _stands.ForEach<IParticleHolder>(&IParticleHolder::PlayLvlUp);
    RefreshProduct(CurrentProduct());
}

void ItemStorePresenterBase::OnPostPurchase(bool result) {
    if (result) _services.Audio.UpSound();
}

void ItemStorePresenterBase::OnSelectClick() {
    _services.Audio.SelectClick();
    // Must come before RefreshProduct, which reads the equipped key again to mark the item as
    // selected and to move _lastEquippedIdx. The slot is narrowed to 8 bits, so its id has to lie
    // within 0 to 255.
    _services.InventoryOperations.PrepareToEquip(static_cast<std::uint8_t>(_screens.SlotId), CurrentProduct().Key());
    RefreshProduct(CurrentProduct());
    OnPostSelect();
    _stands.ForEach<IParticleHolder>(&IParticleHolder::PlaySelect);
}

void ItemStorePresenterBase::OnRecolorClick() {
    // A click that arrives while the store is no longer shown must not open a second screen.
    if (!Route()->IsShow()) return;
    _services.Audio.SimpleClick();
    Route()->RouteTo(_screens.Colored.ViewKey, true);
}

void ItemStorePresenterBase::OnNotEnoughMoney() {
    _services.MsgBox.ShowYesNoMsg(NotEnoughMoneyKey, {}, {}, {this, &ItemStorePresenterBase::OnYesPressed}, false);
}

void ItemStorePresenterBase::OnYesPressed() {
    // The route changes in the door's callback and not at once.
    _services.Door.Show({this, [this] { Route()->RouteTo(PremiumStoreKey, true); }});
}

// Purchases count locally before the backend has seen them. If it answers that the money is short,
// the prepared changes are dropped and the balance is fetched again. Other codes need nothing
// here.
void ItemStorePresenterBase::OnTransitionComplete(GameCore::Backend::ResultCode code) {
    if (code != GameCore::Backend::ResultCode::NotEnoughMoney) return;
    OnNotEnoughMoney();
    _services.InventoryOperations.Clear();
    _services.Money.BackendRefresh();
    if (_services.Door.IsShown()) _services.Door.Hide();
}

void ItemStorePresenterBase::OnSaveRequestComplete() {
    // With the door up the store is waiting for this answer. Otherwise the player is browsing, and
    // SelectItem would close a confirmation that is open.
    if (!_services.Door.IsShown()) return;
    _services.Door.Hide();
    SelectItem(_currentIdx);
}

}
