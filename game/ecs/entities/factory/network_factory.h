// Carries the factories' construct and destruct events over the room. An event's sub-code is the id of its factory.
#pragma once

#include <optional>
#include <vector>

#include "game/collections/custom_dictionary.h"
#include "game/ecs/entities/factory/i_entity_factory.h"
#include "game/network/session/session_controller.h"

namespace GameCore::Entities::Network::Factories {

// Gives its own address to each factory as the remote side, so it must not move or die while they
// may still send.
class NetworkFactory final : public INetworkFactory, public Engine::Tracked {
public:
    NetworkFactory(GameCore::Network::Sessions::Interfaces::ISessionController& sessionController,
                   const std::vector<IFactoryController*>& factories);

    void SendConstruct(uint8_t factoryId, uint16_t cacheKey, MessagePack::Bytes data) override;
    void RemoveConstructCache(uint8_t factoryId, uint16_t cacheKey) override;
    void SendDestruct(uint8_t factoryId, MessagePack::Bytes data) override;

private:
    void OnConstructHandle(std::optional<uint8_t> subCode, MessagePack::Reader& reader, UserId sender);
    void OnDestructHandle(std::optional<uint8_t> subCode, MessagePack::Reader& reader, UserId sender);

    // Keyed by FactoryId, so two factories cannot share an id and both be reached. The pointers
    // are not owned.
    Utility::Collections::CustomDictionary<uint8_t, IFactoryController*> _factories;
    // Taken from the session controller and not owned; it has to outlive this object.
    GameCore::Network::Interfaces::ICommonEventChannel& _channel;
};

}
