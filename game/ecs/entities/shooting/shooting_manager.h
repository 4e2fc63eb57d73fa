// Records the shooting edges of this client's characters and exchanges them with the other clients. An edge travels as
// network id, game time and whether shooting starts; the room keeps none.
#pragma once

#include <optional>
#include <vector>

#include "game/ecs/entities/shooting/i_shooting_manager.h"
#include "game/network/core/event_channel.h"

namespace GameCore::Entities::Shooting {

class ShootingManager final : public IShootingManager, public Engine::Tracked {
public:
    explicit ShootingManager(GameCore::Network::Interfaces::ICommonEventChannel& channel);

    void SetShootingState(uint16_t id, float time, bool state) override;
    std::shared_ptr<ShootingQueue> Register(uint16_t id) override;
    bool Unregister(uint16_t id) override;

private:
    const std::shared_ptr<ShootingQueue>& QueueOf(uint16_t id);
    void SendShootingState(uint16_t id, float time, bool state);
    void OnRemoteHandle(std::optional<uint8_t> subCode, MessagePack::Reader& reader,
                        GameCore::Network::UserId senderId);

    GameCore::Network::Interfaces::ICommonEventChannel& _channel;
    Utility::Collections::CustomDictionary<uint16_t, std::shared_ptr<ShootingQueue>> _shootingQueues;
    std::vector<std::shared_ptr<ShootingQueue>> _pool;
};

}
