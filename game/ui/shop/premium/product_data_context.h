// A tile of the premium store: one bundle, with its price and a buy button.
#pragma once

#include "game/data/store/catalog_products.h"
#include "game/ui/screen.h"
#include "game/ui/shop/common/shop_texts.h"

namespace GameLayer::AudioSystem {
class UiAudioManager;
}

namespace GameLayer::UserInterface::Panels::Store {

// Takes the product's key.
using PurchaseItemAction = Engine::Callback<const std::string&>;

// The store's collection holds its tiles by this type, so it knows no more of them than their key
// and how to bind them.
class IProductDataContext : public IDataContext {
public:
    virtual const std::string& ProductKey() const = 0;
};

// Holds the properties a tile shows and the way a click is handled. A derived class supplies the
// product key and the values.
class ProductCatalogDataContextBase : public Engine::Tracked, public IProductDataContext {
public:
    // Final, so the bound keys are the same for derived tiles; these vary the values through
    // OnInitProps instead.
    void Bind(BindContext& context) final;

protected:
    static constexpr Engine::Color AvailableColor{0.14f, 0.6f, 0.81f, 1};

    // The number is fixed here, for its property is private and OnInitProps cannot reach it. The
    // callback is moved in, while the audio manager is a reference that must outlive the tile.
    ProductCatalogDataContextBase(int number, PurchaseItemAction callBack, AudioSystem::UiAudioManager& audioManager)
        : _numberProperty(number), _callBack(std::move(callBack)), _audioManager(audioManager) {}

    // Fills the properties below, each time the tile is bound.
    virtual void OnInitProps() = 0;

    Rx::ReactiveProperty<std::string> _nameReactiveProperty, _descriptionReactiveProperty, _priceProperty,
        _moneyProperty;
    Rx::ReactiveProperty<Engine::Ref<Engine::Sprite>> _foregroundIconProperty;
    Rx::ReactiveProperty<bool> _activationNumberProperty, _interactionButtonProperty;
    Rx::ReactiveProperty<Engine::Color> _availableColorProperty;

private:
    void OnBuyClick();

    Rx::ReactiveProperty<int> _numberProperty;
    // Called with the product key on each buy click. It leads back into the store, which decides
    // whether a purchase may start.
    PurchaseItemAction _callBack;
    AudioSystem::UiAudioManager& _audioManager;
};

// Shows one catalogue product. Its texts are looked up again at each binding, but the price stays
// as it was when the tile was made.
class ProductDataContext final : public ProductCatalogDataContextBase {
public:
    using Product = GameCore::DataContexts::Store::ICatalogProduct;

    // The price arrives as ready text, so the tile does no formatting of currencies beyond adding
    // a colour.
    ProductDataContext(std::shared_ptr<const Product> product, int number, PurchaseItemAction callBack,
                       AudioSystem::UiAudioManager& audioManager, const ILanguageManager& languageManager,
                       std::string localizedPrice)
        : ProductCatalogDataContextBase(number, std::move(callBack), audioManager),
          _product(std::move(product)),
          _languageManager(languageManager),
          _localizedPrice(std::move(localizedPrice)) {}

    const std::string& ProductKey() const override { return _product->Key(); }

private:
    static constexpr const char* PriceColorCode = BetterColorCode;

    void OnInitProps() override;

    // Shared with the catalogue's list, so the product lasts at least as long as the tile that
    // reads from it.
    const std::shared_ptr<const Product> _product;
    const ILanguageManager& _languageManager;
    const std::string _localizedPrice;
};

}
