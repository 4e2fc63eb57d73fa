// Recolours the item that its category's store has selected: eight parts, and one palette of five colours at a time.
// Colours are sent when the screen hides; a palette is bought at once.
#pragma once

#include <array>

#include "game/ui/routes/tweens/tween_data.h"
#include "game/ui/shop/colored/palette_contexts.h"
#include "game/ui/shop/common/item_categories.h"
#include "game/ui/shop/common/preview_stands.h"
#include "game/ui/shop/common/shop_texts.h"

namespace GameCore::DataContexts::Items {
class IColorPaletteDataContext;
}
namespace GameLayer::AudioSystem {
class UiAudioManager;
}

namespace GameLayer::UserInterface::Panels::Colored {

// Holds the logic that is the same for all item categories. What differs comes in through the
// category's screens, its services and GetItemViewKey. OnInit looks the item up, OnShow fills the
// lists and subscribes, and OnHide sends the colours and undoes what OnShow filled.
class ColoredItemPresenterBase : public PresenterBase {
public:
    std::string ViewKey() const final { return _spot.ViewKey; }

protected:
    // All but the preview config are references, so the services must outlive the presenter. The
    // derived template fills this by position: a field moved here has to move in its braces too.
    struct Services {
        StoreData::IProductCatalogDataContext<>& ProductCatalog;
        StoreData::IInventoryOperationDataContext& InventoryOperations;
        PreviewConfig Config;
        ItemData::IColoredDataContext& Colored;
        AudioSystem::UiAudioManager& Audio;
        ICompositionManager& Composition;
        Previews::IPreviewManager& PreviewManager;
        StoreData::IPaletteProductCatalogContext& PaletteCatalog;
        StoreData::IInventoryMoneyDataContext& Money;
        IMsgBoxManager& MsgBox;
        ItemData::IColorPaletteDataContext& Palettes;
        IUiDoorManager& Door;
        ILanguageManager& Language;
    };

    // The screens are not copied: a reference to their Colored entry is kept, so a temporary must
    // not be passed.
    ColoredItemPresenterBase(const CategoryScreens& screens, const Services& services)
        : _spot(screens.Colored),
          _services(services),
          _stands(screens.Preview, services.PreviewManager, services.Config) {}

private:
    using ResultCode = GameCore::Backend::ResultCode;

    static constexpr const char* NotifyLimitLocalizeKey = "MENU/COLORED_LIMIT_NOTIFICATION";
    // The template needs a numbered set of names, 1 to 5, for each of these cells.
    static constexpr int CellCount = 5;
    // Sizes of the scroll points one step away from the shown palette and farther off; the shown
    // one has 1.
    static constexpr float NearScale = 0.8f, FarScale = 0.6f;

    // One colour of the shown palette. Its frame and its mark say that a part wears it.
    struct ColorCell {
        // Black is the frame of a colour that no part wears; a worn one gets white.
        Rx::ReactiveProperty<Engine::Color> Filler, Rect{Engine::Color::Black()};
        // Holds one minus the palette's glow, so the initial 1 stands for no glow.
        Rx::ReactiveProperty<float> Glow{1};
        Rx::ReactiveProperty<std::string> SelectText;
    };

    // Called from OnInit, and only once the catalog has found the product.
    virtual std::string GetItemViewKey(const StoreData::ICatalogProduct& product) const = 0;

    void OnInit() final;
    void OnShow(Engine::Callback<> onShowed) final;
    void OnShowed() final;
    void OnHide(Engine::Callback<> onHidden) final;
    // OnHide clears these too; this covers a close that was not preceded by hiding.
    void OnClose() final { _whileShown.Clear(); }
    void BindParts(BindContext& context);
    void BindPalettes(BindContext& context);
    void Subscribe();

    // Parts, colours and the preview.
    void InitViewContent();
    // Takes 0 to 7. The index is later cast to a recolour tag, so it must name an existing part.
    void SelectPart(int partIdx);
    void SelectColorByIdx(int cellIdx);
    void ShowLimitNotice(std::uint16_t limit);
    // The colour index must be one that the palette holds, because its code is taken without a
    // check. SelectColorByIdx gets it from the same palette.
    void ApplyColor(::Common::RecolorTag tag, const IPaletteDataContext& palette, int colorIdx);
    void UseViewColor(::Common::RecolorTag tag, Engine::Color color);
    // Empty, with a warning, for an item that has none.
    ItemData::ColorMap UserColors() const;
    void WarnOfMissingColors() const;
    void FillUserViewColors();
    void RefreshUiColors();
    void OnResetClick();
    // Changes the parts and the preview only; the cache and the request belong to OnResetClick.
    void LocalReset();
    void OnUserColorChangedComplete(ResultCode code);
    void OnUserColorResetComplete();
    void OnBackClick();

    // Palettes.
    void InitPalettes();
    // Null when none is listed.
    IPaletteDataContext* ShownPalette() const;
    // Does nothing when no palette is listed. Otherwise it redraws the points' sizes, the name,
    // price and cells, and the marks.
    void RefreshShownPalette();
    void RefreshScrollScaleContent();
    void RefreshSelectedPalette(const IPaletteDataContext& palette);
    void RefreshSelectedColorsFromPalette(const IPaletteDataContext& palette);
    // Needs the palettes and their points to be in place, and the parts to know what they wear.
    void FillColorPoints();
    void SelectDefaultPointState(int paletteIdx);
    // The direction is -1 or 1, and the list wraps round at both ends.
    void Swap(int direction);
    void OnBuyPaletteClick();
    void OnPurchasePaletteComplete(ResultCode code);
    void OnPurchasePaletteFailed();
    void RefreshOwnership();
    // Used after a buy click and after a completed purchase, whether or not the money was enough.
    void ShowPurchaseState();
    void OnNotEnoughMoney();

    // Bound to the category's screens, which therefore have to live as long as the presenter.
    const ScreenSpot& _spot;
    const Services _services;
    PreviewStands _stands;
    Engine::Ref<ICompositionController> _compositionController;
    std::shared_ptr<StoreData::ICatalogProduct> _product;  // null when the catalog lacks the selected item
    // Read once in OnInit, so a later selection in the store does not affect this presenter. The
    // view key stays empty when the product is missing.
    std::string _categoryKey, _itemKey, _viewKey;
    // Set on the first successful showing and kept through later ones.
    RoutePtr _moneyRoute;
    // Filled by Subscribe on each showing. Without clearing, a second showing would handle every
    // event twice.
    Rx::CompositeDisposable _whileShown;

    // A part's index is its recolour tag.
    std::array<ColoredPartContext, 8> _parts{"P1", "P2", "S1", "S2", "S3", "T1", "T2", "T3"};
    // Both outlast hiding, so the screen comes back with the same part and palette; InitPalettes
    // fits the palette index to the new list.
    int _selectedPartIdx = 0, _selectedPaletteIdx = 0;
    std::vector<std::unique_ptr<IPaletteDataContext>> _palettes;
    Rx::ReactiveCollection<std::shared_ptr<ScrollPointDataContext>> _scrollPoints;  // one for each palette
    std::array<ColorCell, CellCount> _cells;
    Rx::ReactiveProperty<std::string> _currentPaletteName, _currentPalettePrice, _notifyProperty;
    // The swap panel needs at least one palette, the swap content at least two.
    Rx::ReactiveProperty<bool> _currentPalettePriceActivation, _swapPanelActivation, _swapContentActivation;
    // Also serves as the busy flag of the limit notice.
    Rx::ReactiveProperty<bool> _notifyActivationProperty;
    Rx::ReactiveCommand<Framework::TweenAnimation::Data::AlphaChangeInfo> _notifyAnim;
};

// Adds only the category's types to the base. The constructor asks for the category's own catalog
// and operations, and passes them on as the general interfaces that the shared code works with.
template <class TCategory>
class ColoredItemPresenter final : public ColoredItemPresenterBase {
public:
    ColoredItemPresenter(typename TCategory::Catalog& productCatalog,
                         typename TCategory::Operations& inventoryOperations, PreviewConfig previewHolderConfig,
                         ItemData::IColoredDataContext& coloredCtx, AudioSystem::UiAudioManager& audioManager,
                         ICompositionManager& compositionManager, Previews::IPreviewManager& previewManager,
                         StoreData::IPaletteProductCatalogContext& paletteCatalog,
                         StoreData::IInventoryMoneyDataContext& moneyCtx, IMsgBoxManager& msgBoxManager,
                         ItemData::IColorPaletteDataContext& paletteCtx, IUiDoorManager& uiDoorManager,
                         ILanguageManager& languageManager)
        : ColoredItemPresenterBase(
              TCategory::Screens,
              {productCatalog, inventoryOperations, previewHolderConfig, coloredCtx, audioManager, compositionManager,
               previewManager, paletteCatalog, moneyCtx, msgBoxManager, paletteCtx, uiDoorManager, languageManager}) {}

private:
    std::string GetItemViewKey(const StoreData::ICatalogProduct& product) const override {
        // The category is known here at compile time, while the base sees just a general product.
        return ViewKeyOf<TCategory>(product);
    }
};

using ColoredAvatarPresenter = ColoredItemPresenter<AvatarCategory>;
using ColoredPrimaryWeaponPresenter = ColoredItemPresenter<PrimaryWeaponCategory>;
using ColoredSecondaryWeaponPresenter = ColoredItemPresenter<SecondaryWeaponCategory>;
using ColoredShipPresenter = ColoredItemPresenter<ShipCategory>;

}
