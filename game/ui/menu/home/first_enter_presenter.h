// A new player's first screen: a nickname, then one of the starter kits, whose items stand in the backdrop.
#pragma once

#include <array>

#include "game/data/store/inventory_money_data_context.h"
#include "game/gameplay/combat/items/infos/item_catalogs.h"
#include "game/presentation/audio/ui_audio_manager.h"
#include "game/settings/data/resources_data_context.h"
#include "game/settings/local/language_manager.h"
#include "game/ui/menu/backdrop/composition_controller.h"
#include "game/ui/menu/home/preview_area.h"

namespace GameLayer::UserInterface::Panels {

// The services are held by reference and not owned, so they must outlive the presenter. What
// changes while the screen is up is the current kit, the bound properties and the subscriptions in
// _whileShown.
class FirstEnterPresenter final : public PresenterBase {
public:
    // The four category keys are handed to the preview areas in OnInit, one for each slot.
    static constexpr const char* AvatarCategoryKey = "Avatar";
    static constexpr const char* ShipCategoryKey = "Ship";
    static constexpr const char* PrimaryCategoryKey = "PrimaryWeapon";
    static constexpr const char* SecondaryCategoryKey = "SecondaryWeapon";

    FirstEnterPresenter(PreviewArea::PreviewConfig previewConfig,
                        GameCore::DataContexts::Items::IFirstEnterItemsContext& kits,
                        GameCore::DataContexts::Items::IItemsDataContext& items,
                        GameCore::DataContexts::Store::IInventoryMoneyDataContext& money, IUiLoaderManager& loader,
                        IUiDoorManager& door, SceneComposition::ICompositionManager& compositionManager,
                        GameCore::PreviewSystem::IPreviewManager& previewManager,
                        GameCore::DataContexts::Items::IColoredDataContext& colors, AudioSystem::UiAudioManager& audio,
                        GameCore::LanguageSystem::ILanguageManager& languageManager,
                        GameCore::DataContexts::ResourceManagement::IResourcesDataContext& resources,
                        IBlurBackSimpleController& blur);

    std::string ViewKey() const override { return "first_enter_view"; }

private:
    using ItemKit = GameCore::DataContexts::Items::ItemKit;

    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    void OnHide(Engine::Callback<> onHidden) override;
    // Closing can come without a hide before it, so the subscriptions are dropped here as well.
    void OnClose() override { Clear(); }

    void Subscribe();
    // Drops the subscriptions and returns the index to the first kit, but leaves _shovedKey and
    // _showedKit as they were.
    void Clear();
    void OnArrived();
    void FillKitSelectedState(bool selected);
    // Makes the kit at idx the current one; idx has to be a valid index of _keys unless the list
    // is empty.
    void ShowItemKit(int idx);
    void ShowKitTexts();
    void OnRefreshShowedHolder(GameCore::PreviewSystem::IPreviewHolder& holder);

    // Moves by step with wrap-around; the arrows pass -1 and 1.
    void Browse(int step);
    void OnSelectClick();
    void OnCancelClick();
    void OnConfirmClick();
    void OnKitRefused();
    void OnUserDataLoaded();
    void GoToMainMenu();

    GameCore::DataContexts::Items::IFirstEnterItemsContext& _kits;
    GameCore::DataContexts::Items::IItemsDataContext& _items;
    GameCore::DataContexts::Store::IInventoryMoneyDataContext& _money;
    IUiLoaderManager& _loader;
    IUiDoorManager& _door;
    SceneComposition::ICompositionManager& _compositionManager;
    GameCore::PreviewSystem::IPreviewManager& _previewManager;
    AudioSystem::UiAudioManager& _audio;
    GameCore::LanguageSystem::ILanguageManager& _languageManager;
    // Belongs to the resources context; it supplies the name and description keys for a kit's key.
    const GameCore::InventorySystem::ItemKitCatalog& _kitCatalog;
    IBlurBackSimpleController& _blur;

    // In the order of a kit's items.
    enum Slot { Primary, Secondary, Avatar, Ship, SlotCount };
    // Indexed by Slot. SlotCount is both the size of this array and the least number of items a
    // kit needs to be shown.
    std::array<PreviewArea, SlotCount> _areas;
    Engine::Ref<SceneComposition::ICompositionController> _compositionController;
    // Filled by Subscribe and emptied by Clear. The handlers capture this, so they must not
    // outlast the presenter.
    Rx::CompositeDisposable _whileShown;

    // Parallel to _values: the same index gives a kit's key here and its contents there. Both are
    // rebuilt on each show.
    std::vector<std::string> _keys;
    std::vector<ItemKit> _values;
    int _currentIdx = 0;
    // Key and contents of the kit last shown, copied so that the click and holder handlers need no
    // index into the vectors.
    std::string _shovedKey;
    ItemKit _showedKit;

    Rx::ReactiveProperty<std::string> _itemKitNameProperty, _itemKitDescriptionProperty;
    // SelectInteraction and SelectTextInteraction change together, and SelectedTextInteraction is
    // their opposite; FillKitSelectedState is the one place that sets the three.
    Rx::ReactiveProperty<bool> _selectInteractionProperty, _selectTextInteractionProperty,
        _selectedTextInteractionProperty, _confirmationActivationProperty;
    Rx::ReactiveProperty<Engine::Color> _selectColorProperty;
};

}
