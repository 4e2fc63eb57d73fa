/*
 * Shows the icon of a dragged item and turns a drop into a move request to the inventory.
 * BeginDrag notes the holder and slot, Drop reads them to find the source bag, and EndDrag forgets
 * the holder and tells the listeners whether a drop went through. Drop must therefore come before
 * EndDrag.
 */
#include "game/ui/hud/widgets/drag_controller.h"

#include "game/gameplay/combat/inventory/item_bag.h"
#include "game/ui/menu/drag/draggable_presenter.h"

namespace GameLayer::UserInterface::UIControls {

DragController::DragController(IUiManager& uiManager,
                               GameCore::InventorySystem::IInventoryManager<GameEntity>& inventoryManager)
    : _inventoryManager(inventoryManager), _dragScene(uiManager.CreateUiScene("DragSubScene")) {
    _dragScene->AddRoute<Panels::DraggablePresenter>("draggable_view");
    IDraggableListenerProvider* const model = this;
    BindModelExtensions::UseModel(_dragScene->RouteTo("draggable_view", true)->Presenter(), model);
}

void DragController::BeginDrag(GameEntity& holder, uint8_t slot,
                               const GameCore::InventorySystem::Data::Interfaces::IItemInfo& info,
                               Engine::Vector2 startPosition) {
    _source = holder;
    _slotFrom = slot;
    _dropped = false;
    BeginDragOp(info.ForegroundIcon(), startPosition);
}

void DragController::EndDrag() {
    _source = {};
    EndDragOp(_dropped);
}

// The whole stack moves. The drop counts once the request is sent, before any answer.
void DragController::Drop(GameEntity& target, uint8_t slot) {
    std::shared_ptr<GameCore::InventorySystem::ItemBag> bag;
    // With no drag under way the source is empty, so a drop that comes after EndDrag does nothing.
    // The bag is needed only for the size of the stack.
    if (!_source || !_source->hasUniqueNetworkId() ||
        !_inventoryManager.TryGetBag(_source->uniqueNetworkId().Value, bag))
        return;
    if (!_inventoryManager.MoveItem(*_source, _slotFrom, target, slot, bag->GetSlot(_slotFrom).ItemCount)) return;
    _dropped = true;
    DropOp();
}

}
