// Drags an item from one bag slot to another: it shows the dragged icon, and asks the inventory for the move.
#pragma once

#include "game/ecs/model/game/game_entity.h"
#include "game/gameplay/combat/inventory/i_inventory_manager.h"
#include "game/gameplay/combat/items/infos/item_info.h"
#include "game/ui/menu/drag/i_draggable_listener_provider.h"
#include "game/ui/screen.h"
#include "platform/ecs/handle.h"

namespace GameCore::DragSystem {

// For the views of bag slots. One drag is BeginDrag, any number of Drag, at most one Drop, and EndDrag.
template <class TEntity>
class IDraggableDataContextProvider {
public:
    virtual ~IDraggableDataContextProvider() = default;
    virtual void BeginDrag(TEntity& holder, uint8_t slot,
                           const GameCore::InventorySystem::Data::Interfaces::IItemInfo& info,
                           Engine::Vector2 startPosition) = 0;
    virtual void Drag(Engine::Vector2 position) = 0;
    virtual void EndDrag() = 0;
    virtual void Drop(TEntity& target, uint8_t slot) = 0;
};

}

namespace GameLayer::UserInterface::UIControls {

class DragController final : public GameCore::DragSystem::IDraggableDataContextProvider<GameEntity>,
                             public GameCore::DragSystem::IDraggableListenerProvider,
                             public Di::IDisposable {
public:
    DragController(IUiManager& uiManager, GameCore::InventorySystem::IInventoryManager<GameEntity>& inventoryManager);

    void BeginDrag(GameEntity& holder, uint8_t slot, const GameCore::InventorySystem::Data::Interfaces::IItemInfo& info,
                   Engine::Vector2 startPosition) override;
    void Drag(Engine::Vector2 position) override { DraggingOp(position); }
    void EndDrag() override;
    void Drop(GameEntity& target, uint8_t slot) override;
    void Dispose() override { _dragScene->ForceEnd(); }

private:
    GameCore::InventorySystem::IInventoryManager<GameEntity>& _inventoryManager;
    UiScenePtr _dragScene;
    Ecs::Handle<GameEntity> _source;
    uint8_t _slotFrom = 0;
    bool _dropped = false;
};

}
