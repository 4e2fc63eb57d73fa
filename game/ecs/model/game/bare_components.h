// Game components without accessors on the entity. Their users go by the index:
//
//     auto& bag = entity.CreateComponent<BagComponent>(GameComponentsLookup::Bag);
//     entity.AddComponent(GameComponentsLookup::Bag, bag);
#pragma once

#include <memory>

#include "game/ecs/entities/replication/snapshot_data.h"
#include "platform/ecs/component.h"

namespace Rx {
class CompositeDisposable;
}

namespace GameCore::InventorySystem {
class ItemBag;
}

namespace GameCore::Network::Channels {
class IEntityChannel;
}

namespace Entities::Components::Common {

struct DestroyCompositeDisposable final : Ecs::IComponent {
    std::shared_ptr<Rx::CompositeDisposable> Container;
};

namespace Inventory {

struct BagComponent final : Ecs::IComponent {
    std::shared_ptr<GameCore::InventorySystem::ItemBag> Value;
};

}  // namespace Inventory

namespace Network {

// Carries the entity's delta snapshots.
struct NetChannelComponent final : Ecs::IComponent {
    std::shared_ptr<GameCore::Network::Channels::IEntityChannel> Channel;
};

struct SnapshotDataComponent final : Ecs::IComponent, GameCore::Entities::Network::Snapshots::ISnapshotData {};

}  // namespace Network
}  // namespace Entities::Components::Common
