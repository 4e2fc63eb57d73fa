/*
 * Leads the player from the first backdrop to the main menu. OnShow copies the starter kits and
 * triggers the backdrop, whose arrival opens the nickname screen and shows the first kit. The
 * arrows browse, Select schedules the shown kit and Confirm submits it. Events drive the rest: an
 * accepted kit loads the user's items, their arrival refreshes the money and shows the door, and
 * the door's callback opens the main menu. _currentIdx, _shovedKey and _showedKit carry the
 * current kit between these steps.
 */
#include "game/ui/menu/home/first_enter_presenter.h"

#include "game/core/logging/debug_log.h"

namespace GameLayer::UserInterface::Panels {

using namespace GameCore::PreviewSystem;
using GameCore::Logging::DebugLog;
using GameCore::Logging::LogCtg;
using SceneComposition::CompositionState;
using SceneComposition::CompositionTrigger;

namespace {

constexpr Engine::Color ActiveColor(0.8862f, 0.3669f, 0.1803f);

// The order must match the Slot enum, because _areas is indexed with it and Items[slot] of a kit
// goes to _areas[slot]. Swapping two rows here would show an item in the wrong area.
std::array<PreviewArea, 4> KitAreas(const PreviewArea::Services& services) {
    constexpr auto scene = PreviewSceneType::FirstMenu;
    return {{{services, scene, PreviewType::PrimaryWeapon},
             {services, scene, PreviewType::SecondaryWeapon},
             {services, scene, PreviewType::Avatar, BottomHolderState::Dynamic},
             {services, scene, PreviewType::Ship, BottomHolderState::Disable}}};
}

}

FirstEnterPresenter::FirstEnterPresenter(
    PreviewArea::PreviewConfig previewConfig, GameCore::DataContexts::Items::IFirstEnterItemsContext& kits,
    GameCore::DataContexts::Items::IItemsDataContext& items,
    GameCore::DataContexts::Store::IInventoryMoneyDataContext& money, IUiLoaderManager& loader, IUiDoorManager& door,
    SceneComposition::ICompositionManager& compositionManager, IPreviewManager& previewManager,
    GameCore::DataContexts::Items::IColoredDataContext& colors, AudioSystem::UiAudioManager& audio,
    GameCore::LanguageSystem::ILanguageManager& languageManager,
    GameCore::DataContexts::ResourceManagement::IResourcesDataContext& resources, IBlurBackSimpleController& blur)
    : _kits(kits),
      _items(items),
      _money(money),
      _loader(loader),
      _door(door),
      _compositionManager(compositionManager),
      _previewManager(previewManager),
      _audio(audio),
      _languageManager(languageManager),
      _kitCatalog(resources.GetData<GameCore::InventorySystem::ItemKitCatalog>()),
      _blur(blur),
      _areas(KitAreas({previewConfig, previewManager, items, colors})) {}

void FirstEnterPresenter::OnInit() {
    // Subscribe and OnShow use this pointer without a null check, so it has to be set before the
    // first show.
    _compositionController = _compositionManager.Current();

    BindContext& context = Context();
    context.TextData("ItemKitName", _itemKitNameProperty);
    context.TextData("ItemKitDescription", _itemKitDescriptionProperty);
    context.Bind("SelectInteraction", _selectInteractionProperty);
    context.Bind("SelectTextInteraction", _selectTextInteractionProperty);
    context.Bind("SelectedTextInteraction", _selectedTextInteractionProperty);
    context.Bind("SelectColor", _selectColorProperty);
    context.Bind("ConfirmActivation", _confirmationActivationProperty);
    context.Signal("SelectClick", this, &FirstEnterPresenter::OnSelectClick);
    context.Signal("ConfirmClick", this, &FirstEnterPresenter::OnConfirmClick);
    context.Signal("CancelClick", this, &FirstEnterPresenter::OnCancelClick);
    context.Signal("LeftArrowClick", this, [this] { Browse(-1); });
    context.Signal("RightArrowClick", this, [this] { Browse(1); });
    _areas[Avatar].BindDrag(context, "DeltaDragAvatarKey", "EndDragAvatarKey");
    _areas[Primary].BindDrag(context, "DeltaDragPrimaryKey", "EndDragPrimaryKey");
    _areas[Secondary].BindDrag(context, "DeltaDragSecondaryKey", "EndDragSecondaryKey");
    _areas[Ship].BindDrag(context, "DeltaDragShipKey", "EndDragShipKey");

    _areas[Avatar].UseCategory(AvatarCategoryKey);
    _areas[Ship].UseCategory(ShipCategoryKey);
    _areas[Primary].UseCategory(PrimaryCategoryKey);
    _areas[Secondary].UseCategory(SecondaryCategoryKey);
}

void FirstEnterPresenter::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(onShowed);
    // Index i in both vectors means the same kit, which lets the arrows step by number. Without
    // clearing them, a second show would append the same kits again.
    _keys.clear();
    _values.clear();
    for (const auto& [key, kit] : _kits.CommonItemKits()) {
        _keys.push_back(key);
        _values.push_back(kit);
    }
    _confirmationActivationProperty.SetValue(false);
    FillKitSelectedState(false);
    // Subscribing comes before SetTrigger, so the backdrop's arrival is caught even if it is
    // reported at once.
    Subscribe();

    if (_blur.IsShown()) _blur.Hide();
    if (_loader.IsShown()) _loader.Hide();
    if (!_compositionController->IsInComposition(CompositionState::FirstEnter))
        _compositionController->SetTrigger(CompositionTrigger::ToFirstEnter);
}

void FirstEnterPresenter::OnHide(Engine::Callback<> onHidden) {
    PresenterBase::OnHide(onHidden);
    Clear();
}

void FirstEnterPresenter::Subscribe() {
    _whileShown.Add(_previewManager.HolderViewRented.Add(this, &FirstEnterPresenter::OnRefreshShowedHolder));
    _whileShown.Add(_previewManager.HolderViewRefreshed.Add(this, &FirstEnterPresenter::OnRefreshShowedHolder));
    // The first link of the chain after Confirm: the saved kit leads to LoadUserData, and its
    // UserDataLoaded leads to OnUserDataLoaded.
    _whileShown.Add(_kits.UserItemKitLoaded.Add(this, [this] { _items.LoadUserData(); }));
    _whileShown.Add(_items.UserDataLoaded.Add(this, [this](auto) { OnUserDataLoaded(); }));
    _whileShown.Add(_items.UserDataFailed.Add(
        this, [](auto, auto) { DebugLog::Error(LogCtg::BackEnd, "User items data loading error"); }));
    _whileShown.Add(_compositionController->LayerStateEntered.Add(this, [this](auto, auto, CompositionTrigger trigger) {
        if (trigger == CompositionTrigger::ToFirstEnter) OnArrived();
    }));
}

// Runs on hide and again on close, so it may hold only steps that can be repeated.
void FirstEnterPresenter::Clear() {
    _whileShown.Clear();
    _currentIdx = 0;
}

void FirstEnterPresenter::OnArrived() {
    const Engine::Callback<> askNickname(this, [this] {
        if (Route()) Route()->RouteTo("nickname_view", true);
    });
    // The nested callbacks set the order: the door goes first, then the blur comes up, and only
    // then does the nickname screen open over it. ShowItemKit is outside this chain and does not
    // wait for it.
    _door.Hide({this, [this, askNickname] { _blur.Show(askNickname); }});
    ShowItemKit(0);
}

// The two Select flags are the opposite of the Selected one, so the view never has both states on.
// The colour is the same in either state.
void FirstEnterPresenter::FillKitSelectedState(bool selected) {
    _selectInteractionProperty.SetValue(!selected);
    _selectTextInteractionProperty.SetValue(!selected);
    _selectedTextInteractionProperty.SetValue(selected);
    _selectColorProperty.SetValue(ActiveColor);
}

void FirstEnterPresenter::ShowItemKit(int idx) {
    // Guards the indexing below, since with no kits even index 0 is out of range. Otherwise idx
    // must lie within _keys: OnArrived passes 0 and Browse wraps its value.
    if (_keys.empty()) return DebugLog::Error(LogCtg::Ui, "There is no starter kit to show");
    _currentIdx = idx;
    _shovedKey = _keys[idx];
    _showedKit = _values[idx];

    // Each slot reads its own item, so a kit of three would be read past its end at slot 3. Such a
    // kit is logged and leaves the areas as they were, while its texts are still looked up.
    if (_showedKit.Items.size() < SlotCount) {
        DebugLog::ErrorFormat(LogCtg::Ui, "Starter kit {0} has fewer than four items", _shovedKey);
    } else {
        for (int slot = 0; slot < SlotCount; ++slot) _areas[slot].Show(_showedKit.Items[slot]);
    }
    ShowKitTexts();
}

void FirstEnterPresenter::ShowKitTexts() {
    const GameCore::InventorySystem::Data::ItemKitInfo* info = nullptr;
    if (!_kitCatalog.TryGetKitByProdKey(_shovedKey, info)) return;
    std::string text;
    if (_languageManager.TryLocalize(info->Description(), text)) _itemKitDescriptionProperty.SetValue(text);
    if (_languageManager.TryLocalize(info->LocalizationKey(), text)) _itemKitNameProperty.SetValue(text);
}

// A holder can be filled after ShowItemKit has returned, so the items are applied here again. The
// holder is offered to each of the four areas together with the item of that slot.
void FirstEnterPresenter::OnRefreshShowedHolder(IPreviewHolder& holder) {
    PreviewArea::AllowRotation(holder);
    if (_showedKit.Items.size() < SlotCount) return;
    for (int slot = 0; slot < SlotCount; ++slot) _areas[slot].Dress(holder, _showedKit.Items[slot]);
}

void FirstEnterPresenter::Browse(int step) {
    _audio.SimpleClick();
    // The confirmation belongs to the kit that was scheduled by Select. Closing it here keeps the
    // player from confirming one kit while looking at another.
    _confirmationActivationProperty.SetValue(false);
    FillKitSelectedState(false);
    const int count = static_cast<int>(_keys.size());
    // Adding count keeps the left step from going negative: with 3 kits, index 0 and step -1 give
    // (0 - 1 + 3) % 3 = 2, and index 2 with step 1 gives 6 % 3 = 0. With no kits the modulo would
    // divide by zero, so 0 is passed and ShowItemKit logs the error.
    ShowItemKit(count > 0 ? (_currentIdx + step + count) % count : 0);
}

void FirstEnterPresenter::OnSelectClick() {
    _audio.SimpleClick();
    _confirmationActivationProperty.SetValue(true);
    // OnConfirmClick names no kit when it calls SetUserItemKit, so the key has to be handed over
    // here first.
    _kits.ScheduleUserItemKit(_shovedKey);
}

void FirstEnterPresenter::OnCancelClick() {
    _audio.ConfirmClick();
    _confirmationActivationProperty.SetValue(false);
    FillKitSelectedState(false);
}

void FirstEnterPresenter::OnConfirmClick() {
    // The loader goes up before the request, because OnKitRefused hides it; in the other order an
    // immediate refusal would leave it on the screen.
    if (!_loader.IsShown()) _loader.Show();
    _audio.ConfirmClick();
    _confirmationActivationProperty.SetValue(false);
    FillKitSelectedState(true);
    // A refusal can come at once as a false result or later through the callback, and both end in
    // OnKitRefused. Success is followed through UserItemKitLoaded.
    if (!_kits.SetUserItemKit({}, {this, &FirstEnterPresenter::OnKitRefused})) OnKitRefused();
}

// The confirmation was already closed by OnConfirmClick, so the player is back at browsing and has
// to press Select again.
void FirstEnterPresenter::OnKitRefused() {
    _loader.Hide();
    FillKitSelectedState(false);
}

void FirstEnterPresenter::OnUserDataLoaded() {
    _money.BackendRefresh();
    // The route changes only in the door's callback, so the switch to the menu happens behind the
    // door. The menu hides it again once its own backdrop is reached.
    _door.Show({this, &FirstEnterPresenter::GoToMainMenu});
}

void FirstEnterPresenter::GoToMainMenu() {
    if (_loader.IsShown()) _loader.Hide();
    // Goes back first and opens the menu from the route that RouteBack returns. With no route, or
    // nothing to go back to, no screen is opened.
    if (const RoutePtr root = Route() ? Route()->RouteBack() : nullptr) root->RouteTo("main_menu_view", true);
}

}
