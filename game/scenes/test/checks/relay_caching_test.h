// Buttons that connect to the room service and send events with each cache option, beside the list of those received.
#pragma once

#include "platform/di/life_cycle.h"
#include "platform/online/rooms/room_client.h"
#include "platform/scene/node.h"

namespace Scenes::RelayCachingTest {

class RelayCachingTestManager final : public Engine::Component, public Di::IInjectable, public Online::IEventCallback {
public:
    static constexpr uint8_t TestEventCode = 13;

    void Inject(Di::Container& container) override;
    void OnEvent(const Online::RoomEvent& event) override;

    void Connect();
    void CreateRoom();
    void JoinRoom();
    void LeaveRoom();
    void Send(Online::EventCaching caching);

    const std::vector<std::string>& ReceivedStrings() const { return _receivedStrings; }

private:
    void OnStart() override;
    void OnDestroy() override;
    void Draw();
    void DrawControls();

    Engine::Ref<Online::RoomClient> _client;
    std::vector<std::string> _receivedStrings;
    int _someI = 0;
    int _targetIndex = 0;
};

}
