// The inventory's room event. Each payload is the arguments of its applier, in order.
#include "game/gameplay/combat/inventory/inventory_manager.h"
#include "game/network/core/event_channel.h"
#include "game/network/core/network_buffer_writer.h"

namespace GameLayer::InventorySystem {

using ::Common::Network::EventCode;
using GameCore::Network::Buffers::NetworkBufferWriter;

// The collaborators are kept as references and must outlive the manager. Registering the handler
// is the last step, when the members it uses are already bound.
InventoryManager<>::InventoryManager(GameCore::InventorySystem::ItemCatalogs& itemCatalogs,
                                     GameCore::Network::Interfaces::ICommonEventChannel& eventChannel,
                                     EntityRegistry& entityRegistry, EquipmentEntityManager& equipmentEntityManager,
                                     GameCore::DataContexts::SessionEquipment::ISessionEquipmentContext& equipmentCtx)
    : _eventChannel(eventChannel),
      _entityRegistry(entityRegistry),
      _itemCatalogs(itemCatalogs),
      _equipmentCtx(equipmentCtx),
      _equipmentEntityManager(equipmentEntityManager) {
    using Handler = GameCore::Network::HandlerSystem::ChannelEventHandler<SubCode>;
    _eventChannel.AddHandler(EventCode::InventoryManager, Handler::Create(this, &InventoryManager::OnRemoteHandle));
}

// Writes the fields in argument order, with nothing in the payload to name them. A change of order
// or type here must be matched in the applier's parameters, from which ReadAndApply takes what to
// read.
void InventoryManager<>::Send(SubCode subCode, const auto&... fields) {
    _eventChannel.SendEventToOther(EventCode::InventoryManager, subCode, NetworkBufferWriter::Payload(fields...), true);
}

// Written by hand because the number of slots varies: the bag id, an array header, then one raw id
// for each slot, which is the order OnRemoteHandle reads. Nothing is applied here, since AddBag
// has already created the bag.
void InventoryManager<>::SendCreateBag(uint16_t bagId, const std::vector<ItemId>& slotsConstraints) {
    NetworkBufferWriter& buffer = NetworkBufferWriter::GetForShortUse();
    MessagePack::Writer writer(buffer);
    writer.Write(bagId);
    // The cast cannot lose anything: AddBag creates the bag first, and the ItemBag constructor
    // throws above 255 slots.
    writer.WriteArrayHeader(static_cast<uint32_t>(slotsConstraints.size()));
    for (const ItemId constraint : slotsConstraints) writer.Write(constraint.Raw());
    _eventChannel.SendEventToOther(EventCode::InventoryManager, SubCode::CreateBag, buffer.RawWrittenSegment(), true);
}

// Only sends, because RemoveBag has already taken the bag out of the local table.
void InventoryManager<>::SendRemoveBag(uint16_t bagId) { Send(SubCode::RemoveBag, bagId); }

// The item id travels as its raw number but is applied locally as an ItemId, so both paths reach
// OnRequestItem with the same arguments.
void InventoryManager<>::SendRequestItem(uint16_t targetId, uint8_t slotKey, uint16_t slotRevisionKey, ItemId itemId,
                                         uint16_t count) {
    Send(SubCode::RequestItem, targetId, slotKey, slotRevisionKey, itemId.Raw(), count);
    OnRequestItem(targetId, slotKey, slotRevisionKey, itemId, count);
}

void InventoryManager<>::SendRemoveItem(uint16_t targetId, uint8_t slotKey, uint16_t slotRevisionKey, uint16_t count) {
    Send(SubCode::RemoveItem, targetId, slotKey, slotRevisionKey, count);
    OnRemoveItem(targetId, slotKey, slotRevisionKey, count);
}

void InventoryManager<>::SendTransferItem(uint16_t sourceId, uint8_t sourceSlotKey, uint16_t sourceSlotRevisionKey,
                                          uint16_t targetId, uint8_t targetSlotKey, uint16_t targetSlotRevisionKey,
                                          uint16_t count) {
    Send(SubCode::TransferItem, sourceId, sourceSlotKey, sourceSlotRevisionKey, targetId, targetSlotKey,
         targetSlotRevisionKey, count);
    OnTransferItem(sourceId, sourceSlotKey, sourceSlotRevisionKey, targetId, targetSlotKey, targetSlotRevisionKey,
                   count);
}

// Sending comes before applying because OnEquipItem may go on to send a Use event. In this order
// Equip is sent before the Use that depends on it.
void InventoryManager<>::SendEquipItem(uint16_t holder, uint8_t slotKey, uint16_t revisionKey) {
    Send(SubCode::Equip, holder, slotKey, revisionKey);
    OnEquipItem(holder, slotKey, revisionKey);
}

// The key is an equipment slot, not a bag slot. No revision travels with it, so OnUnEquipItem goes
// by whatever weapon that slot holds on the receiving client.
void InventoryManager<>::SendUnEquipItem(uint16_t holder, uint8_t slotKey) {
    Send(SubCode::UnEquip, holder, slotKey);
    OnUnEquipItem(holder, slotKey);
}

void InventoryManager<>::SendUseItem(uint16_t holder, uint8_t slotKey) {
    Send(SubCode::Use, holder, slotKey);
    OnUseItem(holder, slotKey);
}

// The whole payload is read before anything is applied; the braces fix the order of the reads.
template <class... Fields>
void InventoryManager<>::ReadAndApply(MessagePack::Reader& reader, void (InventoryManager::*apply)(Fields...)) {
    // The field types are deduced from the applier's signature, so OnEquipItem, for example, reads
    // a uint16_t, a uint8_t and a uint16_t. An ItemId is read as the uint16_t that Raw() wrote and
    // is then constructed from it.
    const std::tuple<Fields...> fields{
        Fields(reader.Read<std::conditional_t<std::is_same_v<Fields, ItemId>, uint16_t, Fields>>())...};
    std::apply([&](Fields... values) { (this->*apply)(values...); }, fields);
}

// Leads received events to the same appliers that the Send methods call locally; the two bag
// events go to methods that change the table without sending again. An absent sub-code, or one
// without a case, changes nothing.
void InventoryManager<>::OnRemoteHandle(std::optional<SubCode> subCode, MessagePack::Reader& reader,
                                        GameCore::Network::UserId) {
    if (!subCode) return;
    switch (*subCode) {
        case SubCode::CreateBag: {
            const uint16_t bagId = reader.ReadUInt16();
            const int slotCount = reader.ReadArrayHeader();
            // Tested before the vector is sized, so a header announcing 300 slots is rejected
            // without allocating for them or reading an id.
            if (slotCount > GameCore::InventorySystem::ItemBag::MostSlots)
                throw MessagePack::Error("A bag has at most 255 slots.");
            std::vector<ItemId> constraints(slotCount);
            for (ItemId& constraint : constraints) constraint = ItemId(reader.ReadUInt16());
            return OnCreateBagRemote(bagId, constraints);
        }
        case SubCode::RemoveBag: return ReadAndApply(reader, &InventoryManager::OnRemoveBagRemote);
        case SubCode::RequestItem: return ReadAndApply(reader, &InventoryManager::OnRequestItem);
        case SubCode::RemoveItem: return ReadAndApply(reader, &InventoryManager::OnRemoveItem);
        case SubCode::TransferItem: return ReadAndApply(reader, &InventoryManager::OnTransferItem);
        case SubCode::Equip: return ReadAndApply(reader, &InventoryManager::OnEquipItem);
        case SubCode::UnEquip: return ReadAndApply(reader, &InventoryManager::OnUnEquipItem);
        case SubCode::Use: return ReadAndApply(reader, &InventoryManager::OnUseItem);
    }
}

}
