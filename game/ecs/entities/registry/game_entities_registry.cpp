#include "game/ecs/entities/registry/game_entities_registry.h"

#include "game/ecs/model/game/game_entity.h"
#include "game/network/session/session_controller.h"

namespace GameLayer::Network::Factories {

// Not a user retain: an entity marked for destruction goes even while its removal here waits for the other mark.
void GameEntitiesRegistry::OnProductRegistered(uint16_t productId, GameEntity& product) {
    product.Retain(this);
    product.AddUniqueNetworkId(productId);
}

void GameEntitiesRegistry::OnRemoveProduct(GameEntity& product) {
    if (product.hasUniqueNetworkId()) product.RemoveUniqueNetworkId();
    product.Release(this);
}

void GameEntitiesRegistry::OnOwnershipChanged(GameEntity& product, UserId userId) {
    if (!product.IsEnabled()) return;
    product.ReplaceOwner(userId);
    product.SetIsLocallyOwned(userId == _sessionController.LocalPlayerId());
}

}
