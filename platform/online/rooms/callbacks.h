// What the room client tells its receivers. Every callback runs inside the client's pump, never inside a request.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/base/log_throttle.h"
#include "platform/online/rooms/wire/room_types.h"

namespace Online {

class RegionHandler;

// A receiver that is destroyed is unregistered with it.
class Receiver {
public:
    Receiver() = default;
    Receiver(const Receiver&) = delete;
    virtual ~Receiver() = default;

private:
    template <class>
    friend class ReceiverList;

    std::shared_ptr<bool> _life = std::make_shared<bool>();
};

class IConnectionCallbacks : public Receiver {
public:
    virtual void OnConnected() {}
    // After connecting, and again after leaving a room.
    virtual void OnConnectedToMaster() {}
    virtual void OnDisconnected(DisconnectCause) {}
    virtual void OnRegionListReceived(RegionHandler&) {}
    virtual void OnCustomAuthenticationResponse() {}
    virtual void OnCustomAuthenticationFailed(const std::string& /*debugMessage*/) {}
};

class ILobbyCallbacks : public Receiver {
public:
    virtual void OnJoinedLobby() {}
    // Only when the connection ends: entering a room leaves the lobby without a word.
    virtual void OnLeftLobby() {}
    // The whole list each time.
    virtual void OnRoomListUpdate(const std::vector<RoomInfo>&) {}
};

class IMatchmakingCallbacks : public Receiver {
public:
    virtual void OnCreatedRoom() {}
    virtual void OnCreateRoomFailed(MatchFailure) {}
    // The room's cached events follow once this has returned.
    virtual void OnJoinedRoom() {}
    virtual void OnJoinRoomFailed(MatchFailure) {}
    virtual void OnJoinRandomFailed(MatchFailure) {}
    virtual void OnLeftRoom() {}
};

class IInRoomCallbacks : public Receiver {
public:
    virtual void OnPlayerEnteredRoom(const RoomPlayer&) {}
    virtual void OnPlayerLeftRoom(const RoomPlayer&) {}
    // Before the old master's OnPlayerLeftRoom, so that its bots can be handed to the new one there.
    virtual void OnMasterClientSwitched(const RoomPlayer& /*newMaster*/) {}
    virtual void OnRoomPropertiesUpdate() {}
    virtual void OnPlayerPropertiesUpdate(const RoomPlayer&) {}
};

class IEventCallback : public Receiver {
public:
    virtual void OnEvent(const RoomEvent& event) = 0;
};

// Receivers may come and go during a notification; one added then hears the next one first.
template <class Callbacks>
class ReceiverList {
public:
    // Receivers may fail on what other players send, event after event: their failures are written by `failures`.
    explicit ReceiverList(Engine::Log::Throttle& failures) : _failures(failures) {}

    void Add(Callbacks& receiver) {
        Remove(receiver);
        _entries.push_back({&receiver, receiver._life});
    }

    void Remove(Callbacks& receiver) {
        for (Entry& entry : _entries) {
            if (entry.Target == &receiver) entry.Life.reset();
        }
    }

    // One receiver's failure does not keep the news from the others.
    template <class Method, class... Args>
    void Notify(Method method, Args&&... arguments) {
        std::erase_if(_entries, [](const Entry& entry) { return entry.Life.expired(); });
        for (size_t i = 0, count = _entries.size(); i < count; ++i) {
            if (_entries[i].Life.expired()) continue;
            try {
                (_entries[i].Target->*method)(arguments...);
            } catch (const std::exception& error) {
                _failures.Exception(error);
            }
        }
    }

private:
    struct Entry {
        Callbacks* Target;
        std::weak_ptr<bool> Life;
    };

    Engine::Log::Throttle& _failures;
    std::vector<Entry> _entries;
};

}
