/*
 * Keeps one queue of shooting edges for each network id, fed by local calls and by the events of
 * other clients. A local edge is stored first and then sent; a received one is only stored, so it
 * is not echoed. Queues are drawn from a pool and returned to it when their id is unregistered.
 */
#include "game/ecs/entities/shooting/shooting_manager.h"

#include <cmath>

#include "game/network/core/network_buffer_writer.h"

namespace GameCore::Entities::Shooting {

using ::Common::Network::EventCode;

ShootingManager::ShootingManager(GameCore::Network::Interfaces::ICommonEventChannel& channel) : _channel(channel) {
    _channel.AddHandler(EventCode::Shooting, GameCore::Network::HandlerSystem::ChannelEventHandler<>::Create(
                                                 this, &ShootingManager::OnRemoteHandle));
}

void ShootingManager::SetShootingState(uint16_t id, float time, bool state) {
    const std::shared_ptr<ShootingQueue>* queue = _shootingQueues.Find(id);
    if (!queue) return;
    (*queue)->Insert(time, {time, state});
    SendShootingState(id, time, state);
}

std::shared_ptr<ShootingQueue> ShootingManager::Register(uint16_t id) {
    // A late edge of the id's previous character may have made the queue.
    const std::shared_ptr<ShootingQueue>& queue = QueueOf(id);
    // The caller shares this queue with the manager, so edges inserted later show up in it.
    queue->DropAll();
    return queue;
}

// The emptied queue may next serve another id, so whoever got it from Register must let go of it
// by now.
bool ShootingManager::Unregister(uint16_t id) {
    std::shared_ptr<ShootingQueue> queue;
    if (!_shootingQueues.TryGetAndRemove(id, queue)) return false;
    queue->DropAll();
    _pool.push_back(std::move(queue));
    return true;
}

const std::shared_ptr<ShootingQueue>& ShootingManager::QueueOf(uint16_t id) {
    if (!_shootingQueues.ContainsKey(id)) {
        // Guarantees that the pool has a last element to move out and pop.
        if (_pool.empty()) _pool.push_back(std::make_shared<Utility::Flow::Schedulers::TimeDeque<ShootingData>>());
        _shootingQueues.Add(id, std::move(_pool.back()));
        _pool.pop_back();
    }
    return _shootingQueues[id];
}

void ShootingManager::SendShootingState(uint16_t id, float time, bool state) {
    _channel.SendEventToOther(EventCode::Shooting, {},
                              GameCore::Network::Buffers::NetworkBufferWriter::Payload(id, time, state), true);
}

void ShootingManager::OnRemoteHandle(std::optional<uint8_t>, MessagePack::Reader& reader, GameCore::Network::UserId) {
    // The three reads must match the order in which SendShootingState writes the payload.
    const uint16_t id = reader.ReadUInt16();
    const float time = reader.ReadSingle();
    const bool state = reader.ReadBoolean();

    // The weapon replays every shot between two edges, so one at infinity would never end.
    if (std::isfinite(time)) QueueOf(id)->Insert(time, {time, state});
}

}
