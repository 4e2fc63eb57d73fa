// Keeps the bags and the equipment of the match's characters the same on every client. Nobody is in charge: the client
// that asks for a change sends it to the others and applies it at once, and each receiver checks it against its own
// copy.
#pragma once

#include "game/ecs/model/game/game_entity.h"
#include "game/gameplay/combat/equipment/i_equipment_manager.h"
#include "game/gameplay/combat/inventory/inventory_manager_base.h"

// clang-format off
namespace MessagePack { class Reader; }
namespace Entities::Components::Common::Equipment { struct EquipmentInternalDataComponent; }
namespace GameCore::DataContexts::SessionEquipment { class ISessionEquipmentContext; }
namespace GameCore::Entities::Network::Factories::Registry { template <class TProduct> class IEntityRegistry; }
namespace GameCore::InventorySystem { class ItemCatalogs; }
namespace GameCore::InventorySystem::Data { class EquippableItemInfo; }
namespace GameCore::Network::Interfaces { class ICommonEventChannel; }
// clang-format on

namespace GameLayer::InventorySystem {

class EquipmentEntityManager;

// The game has one kind of equipment slot, so only that form is defined.
template <class TEquipmentSlot = GameCore::EquipmentSystem::EquipmentType>
class InventoryManager;

// A change passes through three stages: a Try method or a base-class method checks it, a Send
// method publishes it, and an On method checks again and applies it. Received events enter at the
// third stage, so an On method cannot count on the earlier checks having run on this client. Bags
// are the exception: the base class changes its table first and then calls Send.
template <>
class InventoryManager<GameCore::EquipmentSystem::EquipmentType> final
    : public Engine::Tracked,
      public GameCore::InventorySystem::InventoryManagerBase<GameEntity>,
      public GameCore::EquipmentSystem::IEquipmentManager<GameEntity, GameCore::EquipmentSystem::EquipmentType> {
public:
    using EntityRegistry = GameCore::Entities::Network::Factories::Registry::IEntityRegistry<GameEntity>;
    using Equipment = GameCore::EquipmentSystem::EquipmentInfo<GameEntity, uint8_t>;

    // These numbers travel between clients, so all of them must agree on the values. They run from
    // 1 to 8; inserting a name in the middle would shift the later ones, so a new one belongs at
    // the end.
    enum class SubCode : uint8_t {
        CreateBag = 1,
        RemoveBag,
        RequestItem,
        RemoveItem,
        TransferItem,
        Equip,
        UnEquip,
        Use
    };

    InventoryManager(GameCore::InventorySystem::ItemCatalogs& itemCatalogs,
                     GameCore::Network::Interfaces::ICommonEventChannel& eventChannel, EntityRegistry& entityRegistry,
                     EquipmentEntityManager& equipmentEntityManager,
                     GameCore::DataContexts::SessionEquipment::ISessionEquipmentContext& equipmentCtx);

    bool TryLinkBag(GameEntity& entity) override;
    bool TryUnlinkBag(GameEntity& entity) override;

    Rx::Observable<GameCore::EquipmentSystem::EquipmentChangedData<GameEntity, uint8_t>> WhenEquipmentChanged(
        GameEntity& holder) override;
    bool HasEquipment(GameEntity& holder, uint8_t equipmentKey) override;
    bool TryGetEquipmentEntity(GameEntity& holder, uint8_t equipmentKey, Equipment& equipment) override;
    // Takes a bag slot key, while TryUnEquipItem and TryUseItem take an equipment slot key. Both
    // are uint8_t, so the compiler does not catch a mix-up.
    bool TryEquipItem(GameEntity& holder, uint8_t bagSlotKey) override;
    bool TryUnEquipItem(GameEntity& holder, uint8_t equipmentSlotKey) override;
    bool TryUseItem(GameEntity& holder, uint8_t equipmentSlotKey) override;
    bool TryUseItemByBagSlotKey(GameEntity& holder, uint8_t bagSlotKey) override;
    // Calls none of the Send methods, so other clients keep their copy of the equipment until they
    // remove it themselves.
    void RemoveEquipment(GameEntity& holder) override;
    bool RemoveUsedItemLocally(GameEntity& holder) override;
    void AutoEquipCheck(GameEntity& holder, uint8_t slotKey) override;
    long long EquipmentChanges() const override { return _equipmentChanges; }

    // Not part of the interfaces, so a caller needs this class itself.
    bool TryUseItemByBagSlotKeyLocally(GameEntity& holder, uint8_t bagSlotKey);

private:
    using InternalData = ::Entities::Components::Common::Equipment::EquipmentInternalDataComponent;
    using EquippableItemInfo = GameCore::InventorySystem::Data::EquippableItemInfo;

    static constexpr int BagComponentId = 36;

    // The same id finds the entity's bag in the base class and names the entity in events, so a
    // bag must be added under its owner's network id.
    uint16_t GetUniqueNetworkId(GameEntity& entity) const override { return entity.uniqueNetworkId().Value; }

    // A template whose body is in inventory_events.cpp, so it can be called only from there; the
    // same holds for ReadAndApply.
    void Send(SubCode subCode, const auto&... fields);
    void SendCreateBag(uint16_t bagId, const std::vector<ItemId>& slotsConstraints) override;
    void SendRemoveBag(uint16_t bagId) override;
    void SendRequestItem(uint16_t targetId, uint8_t slotKey, uint16_t slotRevisionKey, ItemId itemId,
                         uint16_t count) override;
    void SendRemoveItem(uint16_t targetId, uint8_t slotKey, uint16_t slotRevisionKey, uint16_t count) override;
    void SendTransferItem(uint16_t sourceId, uint8_t sourceSlotKey, uint16_t sourceSlotRevisionKey, uint16_t targetId,
                          uint8_t targetSlotKey, uint16_t targetSlotRevisionKey, uint16_t count) override;
    void SendEquipItem(uint16_t holder, uint8_t slotKey, uint16_t revisionKey);
    void SendUnEquipItem(uint16_t holder, uint8_t slotKey);
    void SendUseItem(uint16_t holder, uint8_t slotKey);

    void OnRemoteHandle(std::optional<SubCode> subCode, MessagePack::Reader& reader,
                        GameCore::Network::UserId senderId);
    template <class... Fields>
    void ReadAndApply(MessagePack::Reader& reader, void (InventoryManager::*apply)(Fields...));
    // Calls CreateBag and not AddBag, because AddBag would send the event out again from each
    // receiver.
    void OnCreateBagRemote(uint16_t bagId, const std::vector<ItemId>& constraints) { CreateBag(bagId, constraints); }
    void OnRemoveBagRemote(uint16_t bagId) { DestroyBag(bagId); }

    void OnRequestItem(uint16_t targetId, uint8_t slotKey, uint16_t slotRevisionKey, ItemId itemId, uint16_t count);
    void OnRemoveItem(uint16_t targetId, uint8_t slotKey, uint16_t slotRevisionKey, uint16_t count);
    void OnTransferItem(uint16_t sourceId, uint8_t sourceSlotKey, uint16_t sourceSlotRevisionKey, uint16_t targetId,
                        uint8_t targetSlotKey, uint16_t targetSlotRevisionKey, uint16_t count);
    void OnEquipItem(uint16_t holderId, uint8_t slotKey, uint16_t revisionKey);
    void OnUnEquipItem(uint16_t holderId, uint8_t equipmentKey);
    void OnUseItem(uint16_t holderId, uint8_t equipmentSlotKey);

    // These give null when there is none; all but the first log why.
    GameEntity* FindEntity(uint16_t id) const;
    GameEntity* FindHolder(uint16_t holderId) const;
    std::shared_ptr<GameCore::InventorySystem::ItemBag> ChangeableBag(GameEntity& entity, uint8_t slotKey,
                                                                      uint16_t revisionKey) const;
    const EquippableItemInfo* EquippableInfo(ItemId item) const;

    // Needs both keys: the equipment slot is the key of the entry, and the bag slot is stored
    // inside it so that a later unequip or use can find the item.
    void EquipWeapon(GameEntity& holder, uint8_t bagSlotKey, uint8_t category, uint8_t equipmentSlot);
    void SwitchUsedWeapon(GameEntity& holder, uint8_t equipmentSlot);
    // Static because the record lives on the entity. RemoveInternalInfo is not, since it raises
    // the manager's change counter.
    static InternalData& GetInternalInfo(GameEntity& entity);
    void RemoveInternalInfo(GameEntity& entity);

    GameCore::Network::Interfaces::ICommonEventChannel& _eventChannel;
    EntityRegistry& _entityRegistry;
    GameCore::InventorySystem::ItemCatalogs& _itemCatalogs;
    GameCore::DataContexts::SessionEquipment::ISessionEquipmentContext& _equipmentCtx;
    EquipmentEntityManager& _equipmentEntityManager;
    // One counter for all holders, raised when a weapon is equipped or unequipped and when a
    // holder's record is dropped. A reader can compare it with an earlier value to learn that
    // something changed, though not for whom. Switching the used weapon does not raise it.
    long long _equipmentChanges = 0;
};

}
