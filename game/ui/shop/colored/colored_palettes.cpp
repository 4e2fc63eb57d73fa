// The recolouring screen's list of palettes, the shown one's cells, and buying it.
#include "game/data/rewards/color_palette_data_context.h"
#include "game/data/store/inventory_money_data_context.h"
#include "game/presentation/audio/ui_audio_manager.h"
#include "game/ui/shop/colored/colored_presenters.h"
#include "platform/localisation/localisation.h"

namespace GameLayer::UserInterface::Panels::Colored {

using enum GameCore::Backend::BackendData::Types::BackendCurrencyType;

namespace {

// The answer may come after the screen has gone. A refusal must not leave the money lowered for the palette until
// something else reads it again. Answers to other purchases may come first: a refusal takes its own palettes away.
void RefreshMoneyIfRefused(ItemData::IColorPaletteDataContext& palettes, StoreData::IInventoryMoneyDataContext& money,
                           const std::string& paletteKey) {
    // The listeners hang on the life of the money context, not on the presenter's, so hiding or
    // closing the screen does not end them.
    const Engine::Owner owner = Engine::Ref<StoreData::IInventoryMoneyDataContext>(&money).Life();
    // Both listeners hold this composite and it holds them, so the pair stays alive until one of
    // them clears it.
    const auto answer = std::make_shared<Rx::CompositeDisposable>();
    answer->Add(palettes.PurchasePaletteFailed.Add(owner, [answer, &palettes, &money, paletteKey] {
        // The event carries no key. If the palette still counts as owned, the refusal was for
        // another purchase, and the wait goes on.
        if (palettes.UserHas(paletteKey)) return;
        answer->Clear();
        money.BackendRefresh();
    }));
    answer->Add(
        palettes.PurchasePaletteComplete.Add(owner, [answer, paletteKey](auto, const std::vector<std::string>& owned) {
            // One answer can name several palettes; only one that names this palette ends the
            // wait.
            if (std::ranges::count(owned, paletteKey) > 0) answer->Clear();
        }));
}

}

void ColoredItemPresenterBase::BindPalettes(BindContext& context) {
    context.Bind("SwapPanelActivation", _swapPanelActivation);
    context.Bind("SwapContentActivation", _swapContentActivation);
    context.BindItems("ScrollList", _scrollPoints);
    context.Signal("SwapUpClick", this, [this] { Swap(-1); });
    context.Signal("SwapDownClick", this, [this] { Swap(1); });
    context.TextData("PaletteName", _currentPaletteName);
    context.TextData("PalettePrice", _currentPalettePrice);
    context.Bind("BuyPaletteActivation", _currentPalettePriceActivation);
    context.Signal("BuyPaletteClick", this, &ColoredItemPresenterBase::OnBuyPaletteClick);
    for (int i = 0; i < CellCount; ++i) {
        // The template's names count from 1 and the code from 0, so cell 0 is bound as
        // ButtonFillerColor_1.
        const std::string number = Engine::ToText(i + 1);
        context.Bind("ButtonFillerColor_" + number, _cells[i].Filler);
        context.Bind("ButtonRectColor_" + number, _cells[i].Rect);
        context.Bind("ButtonGlowColor_" + number, _cells[i].Glow);
        context.TextData("SelectColorText_" + number, _cells[i].SelectText);
        context.Signal("SelectColorClick_" + number, this, [this, i] { SelectColorByIdx(i); });
    }
}

// Those that the player owns come first.
void ColoredItemPresenterBase::InitPalettes() {
    // Appends to both lists, so it relies on OnHide having emptied them; otherwise a second
    // showing would list each palette twice.
    std::vector<std::shared_ptr<StoreData::PaletteCatalogProduct>> products;
    _services.PaletteCatalog.GetProducts(products);
    // False sorts before true, so an owned palette of order 9 stands before a missing one of order
    // 2. Equal pairs keep the catalog's order.
    std::ranges::stable_sort(products, {}, [this](const auto& product) {
        return std::pair(!_services.Palettes.UserHas(product->Key()), product->FrontEndInfo().OrderByIdx());
    });
    for (const auto& product : products) {
        const auto* codes = _services.Palettes.CommonColorPalettes().Find(product->Key());
        // A product without known colours is left out altogether. Palette and scroll point are
        // added in the same pass, so one index serves both lists.
        if (!codes) continue;
        const auto& prices = product->BackEndInfo().VirtualCurrencyPrices;
        const int price = prices.contains(VirtualCurrency) ? prices.at(VirtualCurrency) : 0;
        _palettes.push_back(
            std::make_unique<PaletteDataContext>(product->Key(), product->LocalizationKey(), price, *codes));
        _scrollPoints.Add(std::make_shared<ScrollPointDataContext>());
    }

    const int count = static_cast<int>(_palettes.size());
    // The index survives from the last showing and is fitted to the new list: with 4 palettes 6
    // becomes 3, and with none the minimum of -1 is raised to 0. ShownPalette checks for the empty
    // list before using it.
    _selectedPaletteIdx = std::max(std::min(_selectedPaletteIdx, count - 1), 0);
    _swapPanelActivation.SetValue(count > 0);
    _swapContentActivation.SetValue(count > 1);
    // Comes before the shown palette is refreshed, which copies the price's activity to the buy
    // button.
    RefreshOwnership();
    RefreshShownPalette();
}

void ColoredItemPresenterBase::RefreshOwnership() {
    // An active price doubles as the mark of a palette that is not owned: the buy button and the
    // scroll point's default state are both read from it.
    for (const auto& palette : _palettes) palette->PriceSetActive(!_services.Palettes.UserHas(palette->Key()));
}

IPaletteDataContext* ColoredItemPresenterBase::ShownPalette() const {
    return _palettes.empty() ? nullptr : _palettes[_selectedPaletteIdx].get();
}

void ColoredItemPresenterBase::RefreshShownPalette() {
    if (!ShownPalette()) return;
    RefreshScrollScaleContent();
    RefreshSelectedPalette(*ShownPalette());
    RefreshSelectedColorsFromPalette(*ShownPalette());
}

void ColoredItemPresenterBase::RefreshScrollScaleContent() {
    for (int i = 0; i < _scrollPoints.Count(); ++i) {
        // With the third of five palettes shown, the points get 0.6, 0.8, 1, 0.8 and 0.6.
        const int distance = std::abs(i - _selectedPaletteIdx);
        _scrollPoints[i]->DoScale(Engine::Vector2(distance == 0 ? 1 : distance == 1 ? NearScale : FarScale));
    }
}

void ColoredItemPresenterBase::RefreshSelectedPalette(const IPaletteDataContext& palette) {
    // Money equal to the price is enough, as it is in OnBuyPaletteClick.
    const bool isAffordable = _services.Money.Money() >= palette.Price();
    _currentPaletteName.SetValue(GetLocalizedValue(_services.Language, palette.LocalizationKey()));
    _currentPalettePriceActivation.SetValue(palette.PriceActivation());
    _currentPalettePrice.SetValue(
        WithColor(isAffordable ? BetterColorCode : WorseColorCode, Localisation::ToText(palette.Price())));
    // A cell that the palette has no colour for keeps what it showed.
    for (int i = 0; i < CellCount; ++i) {
        const std::optional<Engine::Color> color = palette.TryGetColor(i);
        if (!color) continue;
        _cells[i].Filler.SetValue(*color);
        // The cell takes the complement, so a palette's glow of 0.3 is set as 0.7. Without a glow
        // the earlier value stays.
        if (const std::optional<float> glow = palette.TryGetGlow(i)) _cells[i].Glow.SetValue(1 - *glow);
    }
}

void ColoredItemPresenterBase::RefreshSelectedColorsFromPalette(const IPaletteDataContext& palette) {
    for (int i = 0; i < CellCount; ++i) {
        const bool isWorn = palette.UseColorIdx(i);
        _cells[i].Rect.SetValue(isWorn ? Engine::Color::White() : Engine::Color::Black());
        _cells[i].SelectText.SetValue(isWorn ? "S" : "");
    }
}

// Marks what the parts wear: on the list's points, and on the shown palette's cells.
void ColoredItemPresenterBase::FillColorPoints() {
    for (int i = 0; i < std::ssize(_palettes); ++i) {
        IPaletteDataContext& palette = *_palettes[i];
        // The default state is set first, so that a part found below can override it. Old
        // connections are broken for the same reason: a part that has changed its colour must not
        // leave its former cell marked.
        SelectDefaultPointState(i);
        palette.BreakConnections();
        for (int partIdx = 0; partIdx < std::ssize(_parts); ++partIdx) {
            // Several parts may wear one palette; each is connected with its own colour, and the
            // point is selected from the first match on.
            if (!_parts[partIdx].UsePaletteKey(palette.Key())) continue;
            _scrollPoints[i]->Select();
            palette.Connect(partIdx, _parts[partIdx].ColorIdx());
        }
    }
    if (ShownPalette()) RefreshSelectedColorsFromPalette(*ShownPalette());
}

void ColoredItemPresenterBase::SelectDefaultPointState(int paletteIdx) {
    ScrollPointDataContext& point = *_scrollPoints[paletteIdx];
    // Not owned gives a deactivated point, owned an unselected one. FillColorPoints then selects
    // those in use.
    _palettes[paletteIdx]->PriceActivation() ? point.Deactivate() : point.Unselect();
}

void ColoredItemPresenterBase::Swap(int direction) {
    _services.Audio.SimpleClick();
    const int count = static_cast<int>(_palettes.size());
    if (count == 0) return;
    // Adding the count keeps the remainder from going negative. With five palettes, -1 from index
    // 0 gives 4 % 5 = 4, and +1 from index 4 gives 10 % 5 = 0. The check above also prevents a
    // division by zero.
    _selectedPaletteIdx = (_selectedPaletteIdx + direction + count) % count;
    RefreshShownPalette();
}

void ColoredItemPresenterBase::OnBuyPaletteClick() {
    _services.Audio.ConfirmClick();
    IPaletteDataContext* palette = ShownPalette();
    if (!palette) return;
    if (const int money = _services.Money.Money(); money < palette->Price()) {
        OnNotEnoughMoney();
    } else {
        // The price and the money change before the backend has answered, so the screen reacts at
        // once. A refusal is undone by OnPurchasePaletteFailed and by the listener registered
        // below.
        palette->PriceSetActive(false);
        _services.Money.UpdateLocal(money - palette->Price());
        _services.Palettes.SchedulePurchasePalette(palette->Key(), _services.Money.GetCurrency(VirtualCurrency).Key,
                                                   palette->Price());
        // Registered before the request goes out, so that even an answer given inside the call is
        // heard.
        RefreshMoneyIfRefused(_services.Palettes, _services.Money, palette->Key());
        _services.Palettes.PurchasePaletteRequest();
    }
    ShowPurchaseState();
}

void ColoredItemPresenterBase::OnPurchasePaletteComplete(ResultCode code) {
    _services.Audio.Success();
    if (code == ResultCode::Success) {
        _services.Money.BackendRefresh();
        RefreshOwnership();
    }
    if (code == ResultCode::NotEnoughMoney) OnNotEnoughMoney();
    ShowPurchaseState();
}

// The money is read again by the purchase's own listener.
void ColoredItemPresenterBase::OnPurchasePaletteFailed() {
    // Ownership has to be read first: the buy button and the points' default states below depend
    // on it.
    RefreshOwnership();
    RefreshShownPalette();
    FillColorPoints();
}

void ColoredItemPresenterBase::ShowPurchaseState() {
    RefreshShownPalette();
    // After a purchase the price is inactive, so the shown palette's point turns from deactivated
    // to unselected.
    if (ShownPalette()) SelectDefaultPointState(_selectedPaletteIdx);
}

void ColoredItemPresenterBase::OnNotEnoughMoney() {
    const auto onYesPressed = [this] {
        // The change of route waits for the door's callback instead of following the call
        // directly.
        _services.Door.Show({this, [this] { Route()->RouteTo(PremiumStoreKey, true); }});
    };
    _services.MsgBox.ShowYesNoMsg(NotEnoughMoneyKey, {}, {}, {this, onYesPressed}, false);
}

}
