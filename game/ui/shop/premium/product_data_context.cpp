/*
 * Connects a store tile to its view and passes on the click that buys it. The base class binds the
 * keys and then lets the derived class fill in the values; on a click it asks the derived class
 * for the product key and hands that to the store's callback.
 */
#include "game/ui/shop/premium/product_data_context.h"

#include "game/presentation/audio/ui_audio_manager.h"

namespace GameLayer::UserInterface::Panels::Store {

void ProductCatalogDataContextBase::Bind(BindContext& context) {
    context.TextData("Item_Name", _nameReactiveProperty);
    context.TextData("Item_Description", _descriptionReactiveProperty);
    context.Bind("ForegroundIcon", _foregroundIconProperty);
    context.Bind("ActivationNumber", _activationNumberProperty);
    context.Bind("InteractionButton", _interactionButtonProperty);
    context.Bind("AvailableColor", _availableColorProperty);
    context.TextData("Price", _priceProperty);
    context.TextData("Number", _numberProperty);
    context.TextData("Money", _moneyProperty);
    context.Signal("BuyClick", this, &ProductCatalogDataContextBase::OnBuyClick);
    // Called last, when the keys are bound, and virtual, so the derived tile decides on the
    // values.
    OnInitProps();
}

void ProductCatalogDataContextBase::OnBuyClick() {
    _audioManager.ConfirmClick();
    _callBack(ProductKey());
}

void ProductDataContext::OnInitProps() {
    _nameReactiveProperty.SetValue(GetLocalizedValue(_languageManager, _product->LocalizationKey()));
    _descriptionReactiveProperty.SetValue(GetLocalizedValue(_languageManager, _product->Description()));
    // The stored price stays plain and the colour is added to a fresh copy, so binding the tile
    // again does not wrap the colour twice.
    _priceProperty.SetValue(WithColor(PriceColorCode, _localizedPrice));
    _foregroundIconProperty.SetValue(_product->Icon());
    _activationNumberProperty.SetValue(true);
    _interactionButtonProperty.SetValue(true);
    _availableColorProperty.SetValue(AvailableColor);
}

}
