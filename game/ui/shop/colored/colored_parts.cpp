// The recolouring screen's life cycle, parts, colours and preview. Its palettes are in colored_palettes.cpp.
#include "game/core/logging/debug_log.h"
#include "game/data/rewards/color_palette_data_context.h"
#include "game/data/store/inventory_money_data_context.h"
#include "game/presentation/audio/ui_audio_manager.h"
#include "game/ui/shop/colored/colored_presenters.h"
#include "platform/localisation/localisation.h"
#include "platform/rx/sources.h"

namespace GameLayer::UserInterface::Panels::Colored {

using ::Common::RecolorTag;
using GameCore::Logging::DebugLog;

void ColoredItemPresenterBase::OnInit() {
    _compositionController = _services.Composition.Current();
    BindParts(Context());
    BindPalettes(Context());
    _stands.BindTurning(Context());
    Context().Signal("BeginDragKey", this, [] {});

    _categoryKey = _services.InventoryOperations.CategoryKey();
    _itemKey = _services.InventoryOperations.GetSelectedItem();
    // The bindings above are already in place when the item is missing. The product then stays
    // null, OnShow skips its set-up, and OnShowed leaves the screen.
    if (!_services.ProductCatalog.TryGetProduct(_itemKey, _product)) return;
    _viewKey = GetItemViewKey(*_product);
    // Requested here, ahead of InitViewContent, which shows the view by the same key.
    _services.PreviewManager.TryLoadView(_viewKey);
}

void ColoredItemPresenterBase::BindParts(BindContext& context) {
    for (int i = 0; i < std::ssize(_parts); ++i) {
        const std::string number = Engine::ToText(i + 1);
        context.TextData("ItemPartName_" + number, _parts[i].NameProp);
        context.Bind("ItemPartSelectActivation_" + number, _parts[i].ActivationProp, RelationType::TwoWay);
        context.Signal("ItemPartClick_" + number, this, [this, i] {
            _services.Audio.ConfirmClick();
            SelectPart(i);
        });
    }
    context.Signal("ResetClick", this, &ColoredItemPresenterBase::OnResetClick);
    context.Signal("BackClick", this, &ColoredItemPresenterBase::OnBackClick);
    context.Bind("NotifyActivation", _notifyActivationProperty, RelationType::TwoWay);
    context.Trigger("NotifyTween", _notifyAnim);
    // The view reports the end of the fade here. Clearing the flag also lets ShowLimitNotice
    // accept the next notice.
    context.Signal("NotifyTweenComplete", this, [this] { _notifyActivationProperty.SetValue(false); });
    context.TextData("Notify", _notifyProperty);
}

void ColoredItemPresenterBase::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(std::move(onShowed));
    if (!_product) return;
    // The route is kept, so showing this screen again does not open a second one.
    if (!_moneyRoute) _moneyRoute = Route()->RouteTo(InteractionMoneyKey, true);
    // Must come before the trigger below is set, or the entered state could be missed and the
    // preview never filled.
    Subscribe();
    // Must come before RefreshUiColors, which ends by marking worn colours on the palettes and
    // points created here.
    InitPalettes();
    RefreshUiColors();
    _notifyActivationProperty.SetValue(false);
    // When the composition is already in this state, no entry can be waited for, so the content is
    // set up directly. Otherwise the trigger starts the change, and the listener in Subscribe does
    // it on arrival.
    if (_compositionController->IsInComposition(_spot.State))
        InitViewContent();
    else
        _compositionController->SetTrigger(_spot.Trigger);
}

// Only now has the route a parent to go back to.
void ColoredItemPresenterBase::OnShowed() {
    if (!_product) Route()->RouteBack();
}

void ColoredItemPresenterBase::Subscribe() {
    using Self = ColoredItemPresenterBase;
    const auto allowRotation = [](Previews::IPreviewHolder& holder) { SwitchRotationControl(holder, true); };
    _whileShown.Add(_compositionController->LayerStateEntered.Add(
        this, [this](CompositionState, CompositionState, CompositionTrigger trigger) {
            // States entered through other triggers are not this screen's and are ignored.
            if (trigger == _spot.Trigger) InitViewContent();
        }));
    _whileShown.Add(_services.Colored.UserColorChangedComplete.Add(this, &Self::OnUserColorChangedComplete));
    _whileShown.Add(
        _services.Colored.UserColorResetComplete.Add(this, [this](ResultCode) { OnUserColorResetComplete(); }));
    _whileShown.Add(_services.Palettes.PurchasePaletteComplete.Add(
        this, [this](ResultCode code, const auto&) { OnPurchasePaletteComplete(code); }));
    _whileShown.Add(_services.Palettes.PurchasePaletteFailed.Add(this, &Self::OnPurchasePaletteFailed));
    // The price's colour depends on the balance, so every change of money redraws the shown
    // palette.
    _whileShown.Add(_services.Money.MoneyUpdated.Add(this, [this](int) { RefreshShownPalette(); }));
    _whileShown.Add(_services.PreviewManager.HolderViewRented.Add(this, allowRotation));
    _whileShown.Add(_services.PreviewManager.HolderViewRefreshed.Add(this, allowRotation));
    _whileShown.Add(Rx::EveryUpdate().Subscribe(&_stands, &PreviewStands::OnUpdate));
}

void ColoredItemPresenterBase::OnHide(Engine::Callback<> onHidden) {
    PresenterBase::OnHide(std::move(onHidden));
    // Sends what ApplyColor has scheduled during this showing, as one request.
    _services.Colored.ColorChangeRequest();
    // Both lists are emptied together, because a palette and its scroll point share an index.
    _palettes.clear();
    _scrollPoints.Clear();
    _whileShown.Clear();
}

void ColoredItemPresenterBase::InitViewContent() {
    // The stands come first, since colours are given to the holders on them. The door opens last,
    // when the model already has the user's colours.
    _stands.Show(_viewKey);
    FillUserViewColors();
    _services.Door.Hide();
}

void ColoredItemPresenterBase::SelectPart(int partIdx) {
    _selectedPartIdx = partIdx;
    for (int i = 0; i < std::ssize(_parts); ++i) _parts[i].SetActivationState(i == partIdx);
}

void ColoredItemPresenterBase::SelectColorByIdx(int cellIdx) {
    const IPaletteDataContext* palette = ShownPalette();
    if (!palette) return;
    // A cell is a place on the screen. The limit check, the part and the scheduled change all use
    // the colour's index within the palette, so it is translated first.
    const std::optional<int> colorIdx = palette->TryGetColorIdx(cellIdx);
    if (!colorIdx) return DebugLog::WarningFormat("Palette by idx {0} not found", cellIdx);

    const auto tag = static_cast<RecolorTag>(_selectedPartIdx);
    // Checked before anything is applied: at the limit neither the preview nor the part changes,
    // and the number filled in by the call goes into the notice.
    if (std::uint16_t limit = 0;
        _services.Colored.ColoredLimitReached(_categoryKey, _itemKey, tag, palette->Key(), *colorIdx, limit)) {
        _services.Audio.SimpleClick();
        return ShowLimitNotice(limit);
    }
    _services.Audio.UpSound();
    ApplyColor(tag, *palette, *colorIdx);
}

void ColoredItemPresenterBase::ShowLimitNotice(std::uint16_t limit) {
    constexpr Framework::TweenAnimation::Data::TweenSettingsData Settings(0.3f, Tweens::Ease::InOutSine);
    // While a notice is visible further ones are dropped, so repeated clicks do not restart the
    // fade. The flag is cleared when the tween ends and when the screen is shown again.
    if (_notifyActivationProperty.Value()) return;
    _notifyProperty.SetValue(
        Localisation::Format(GetLocalizedValue(_services.Language, NotifyLimitLocalizeKey), limit));
    _notifyActivationProperty.SetValue(true);
    // The alpha goes from 0 to 1 and back to 0, with the same settings for both halves.
    _notifyAnim.Execute({0, 2, {{0, 1, Settings}, {1, 0, Settings}}});
}

// A palette that the player does not own can be tried on: the data context refuses to schedule its colours.
void ColoredItemPresenterBase::ApplyColor(RecolorTag tag, const IPaletteDataContext& palette, int colorIdx) {
    const ItemData::ColoredPartProperty color(palette.Key(), colorIdx, *palette.TryGetColorCode(colorIdx));
    _stands.ForEach<Previews::IParticleHolder>(&Previews::IParticleHolder::PlaySelect);
    UseViewColor(tag, color.Color());
    // The part has to be updated before FillColorPoints, which finds the worn palette and colour
    // by asking the parts.
    _parts[_selectedPartIdx].UseColor(palette.Key(), colorIdx, color.ColorCode());
    FillColorPoints();
    // Nothing is sent from here; the change waits for the request in OnHide.
    _services.Colored.ScheduleColorChange(_categoryKey, _itemKey, tag, palette.Key(), colorIdx);
}

void ColoredItemPresenterBase::UseViewColor(RecolorTag tag, Engine::Color color) {
    _stands.ForEach<Previews::IPreviewColoredHolder>([&](auto& holder) { holder.SetColor(tag, color); });
}

ItemData::ColorMap ColoredItemPresenterBase::UserColors() const {
    ItemData::ColorMap colors;
    if (!_services.Colored.TryGetUserItemColors(_categoryKey, _itemKey, colors)) WarnOfMissingColors();
    return colors;
}

void ColoredItemPresenterBase::WarnOfMissingColors() const {
    DebugLog::Warning("Colors for item " + _itemKey + " from " + _categoryKey + " category not exist");
}

void ColoredItemPresenterBase::FillUserViewColors() {
    // An item without colours yields an empty map, so the preview simply keeps its look.
    for (const auto& [tag, part] : UserColors()) UseViewColor(tag, part.Color());
}

void ColoredItemPresenterBase::RefreshUiColors() {
    SelectPart(_selectedPartIdx);
    for (const auto& [tag, color] : UserColors()) {
        // The tag is the index; at() throws for a tag beyond the eight parts instead of writing
        // outside the array.
        ColoredPartContext& part = _parts.at(static_cast<size_t>(tag));
        part.Reset();
        // A recoloured part gets its palette and index, by which FillColorPoints can mark it. Any
        // other part has just a colour code, with no palette to connect it to.
        if (ItemData::ColoredPartProperty worn;
            _services.Colored.TryGetRecoloredPart(_categoryKey, _itemKey, tag, worn))
            part.UseColor(worn.Palette(), worn.ColorIdx(), worn.ColorCode());
        else
            part.UseColorCode(color.ColorCode());
    }
    FillColorPoints();
}

void ColoredItemPresenterBase::OnResetClick() {
    // With default colours already in place there is nothing to reset, so the click gets a sound
    // but no request.
    if (_services.Colored.ItemHasDefaultColors(_categoryKey, _itemKey)) return _services.Audio.SimpleClick();
    _services.Audio.UpSound();
    _services.Colored.ResetItemColorCache(_categoryKey, _itemKey);
    // The screen shows the defaults at once, without waiting for the answer to the request below.
    LocalReset();
    _services.Colored.ItemColorResetRequest(_categoryKey, _itemKey);
}

void ColoredItemPresenterBase::LocalReset() {
    ItemData::ColorMap colors;
    // If the item has no common colours, the map stays empty and the loop changes nothing; the
    // first part is still selected.
    if (!_services.Colored.TryGetCommonItemColors(_categoryKey, _itemKey, colors)) WarnOfMissingColors();
    SelectPart(0);
    for (const auto& [tag, color] : colors) {
        UseViewColor(tag, color.Color());
        _parts.at(static_cast<size_t>(tag)).UseColor(color.Palette(), color.ColorIdx(), color.ColorCode());
    }
    FillColorPoints();
}

void ColoredItemPresenterBase::OnUserColorChangedComplete(ResultCode code) {
    // Outside this state, or with empty stands, there is nothing to paint; InitViewContent paints
    // the model when it appears. The marks below are refreshed whatever the result.
    if (code == ResultCode::Success && _compositionController->IsInComposition(_spot.State) && !_stands.IsEmpty())
        FillUserViewColors();
    FillColorPoints();
}

void ColoredItemPresenterBase::OnUserColorResetComplete() {
    // The result code is not looked at: parts and model are read back from the data context either
    // way, replacing what LocalReset painted.
    RefreshUiColors();
    FillUserViewColors();
}

void ColoredItemPresenterBase::OnBackClick() {
    // Clicks are ignored while the route is not shown, so a late second one does not route back
    // again.
    if (!Route()->IsShow()) return;
    _services.Audio.SimpleClick();
    Route()->RouteBack();
}

}
