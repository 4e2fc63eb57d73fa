// The local avatar's two weapons: which is in use, the switch between them, and the pause until the next shot. The
// panel is opened hidden, and shows itself once both weapons are in the bag.
#pragma once

#include "game/gameplay/combat/equipment/equipment_type.h"
#include "game/gameplay/combat/equipment/i_equipment_manager.h"
#include "game/gameplay/combat/inventory/i_inventory_manager.h"
#include "game/gameplay/combat/inventory/item_bag.h"
#include "game/ui/hud/hud_screen.h"

class InputContext;

namespace GameCore::InventorySystem {
class ItemCatalogs;
}

namespace GameLayer::UserInterface::Panels::GameHud {

class EquipmentGameHudPresenter final : public PresenterBase, public IUsedWeaponEquipmentListener {
public:
    using EquipmentType = GameCore::EquipmentSystem::EquipmentType;
    using IEquipmentManager = GameCore::EquipmentSystem::IEquipmentManager<GameEntity>;
    using IInventoryManager = GameCore::InventorySystem::IInventoryManager<GameEntity>;
    using ItemCatalogs = GameCore::InventorySystem::ItemCatalogs;

    EquipmentGameHudPresenter(InputContext& inputContext, ItemCatalogs& itemCatalogs,
                              IEquipmentManager& equipmentManager, IUserEntitiesManager& userEntitiesManager,
                              IInventoryManager& inventoryManager, IAudioPlayerProvider& audioPlayer,
                              ILanguageManager& languageManager);

    std::string ViewKey() const override { return "equipment_hud_view"; }
    void OnUsedWeaponEquipmentChanged(uint8_t equipmentSlot) override;

    // The rounded seconds and the tenths of a recharge's remaining time, as shown: 0.7 s reads 1 and 7.
    static std::pair<std::string, std::string> RechargeTexts(float remaining);
    // What the tenths are rounded from.
    static float Tenths(float remaining);

private:
    static constexpr const char* ItemNameCategoryPathPart = "ITEM_NAMES/";

    struct Weapon {
        GameCore::InventorySystem::ItemId Wildcard;
        Rx::ReactiveProperty<uint8_t> EquipmentKey;
        Rx::ReactiveProperty<SpriteRef> Icon{};
        uint8_t BagSlot = 0;  // 0 for none
    };

    void OnInit() override;
    void OnClose() override;

    void SubscribeLocalAvatar(GameEntity* avatar);
    void ForgetAvatar();
    bool FollowSlot(Weapon& weapon);
    void OnSlotItemChanged(Weapon& weapon, GameCore::InventorySystem::ItemId item);
    void RefreshRoute();
    GameEntity* EquipmentIn(uint8_t equipmentSlot) const;
    void OnWeaponSwitchClicked();
    void OnUpdate();

    InputContext& _inputContext;
    ItemCatalogs& _itemCatalogs;
    IEquipmentManager& _equipmentManager;
    IUserEntitiesManager& _userEntitiesManager;
    IInventoryManager& _inventoryManager;
    ILanguageManager& _languageManager;

    Weapon _primary, _secondary;
    Rx::ReactiveProperty<uint8_t> _currentEquipmentKey;
    Rx::ReactiveProperty<bool> _rechargeActivation;
    Rx::ReactiveProperty<float> _rechargeProperty;
    // Whole seconds, and tenths.
    Rx::ReactiveProperty<std::string> _rechargeBTimeProperty, _rechargeRTimeProperty;
    WholeNumberText _rechargeSeconds{"{0:F0}"}, _rechargeTenths{"{0:F0}"};
    Rx::ReactiveProperty<std::string> _weaponNameProperty;
    bool _itemsEnabled = false;
    HudSound _changeSfx;

    std::shared_ptr<GameCore::InventorySystem::ItemBag> _bag;
    Ecs::Handle<GameEntity> _controlledAvatar;
    Rx::CompositeDisposable _inventoryDisposable, _disposable;
};

}
