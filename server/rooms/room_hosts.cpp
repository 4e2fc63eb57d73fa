#include "server/rooms/room_hosts.h"

#include <chrono>

#include "platform/base/loop.h"

namespace Server {

namespace {

// Places beyond the limit, so that those who are turned away can be told why.
constexpr int SpareConnections = 16;

RoomServiceClocks GameClocks() {
    return {&Engine::Time::UnscaledNow, [] { return Engine::Time::UtcMilliseconds() / 1000; }};
}

RoomServiceClocks SystemClocks() {
    using namespace std::chrono;
    return {[start = steady_clock::now()] { return duration<double>(steady_clock::now() - start).count(); },
            [] { return duration_cast<seconds>(system_clock::now().time_since_epoch()).count(); }};
}

}

Online::UdpAdmission RoomLimits::Admission() const {
    // Those that have authenticated, and as many waiting to.
    // What a connection's datagrams may cost the link, as much as its requests may ask of the service.
    return {2 * MaxConnections + SpareConnections,
            MaxHalfOpenConnections,
            SecondsToConnect,
            MaxConnectionsPerAddress + MaxStrangersPerAddress + MaxHalfOpenPerAddress,
            MaxConnectionsPerBlock + MaxStrangersPerBlock + MaxHalfOpenPerBlock,
            RequestsPerSecond,
            RequestBurst,
            NewRequestsPerSecondPerAddress,
            NewRequestBurstPerAddress,
            NewRequestsPerSecondPerBlock,
            NewRequestBurstPerBlock,
            ModestRequestsPerSecond,
            ModestRequestBurst};
}

EmbeddedRoomService::EmbeddedRoomService(RoomTokens tokens, RoomLimits limits, MatchRecord matches)
    : _network(&Engine::Time::UnscaledNow),
      _link(_network.Listen()),
      _service(*_link, std::move(tokens), GameClocks(), limits, std::move(matches)) {
    constexpr int beforeClients = -1;
    Engine::Loop::On(
        Engine::Phase::Answers, this, [this] { _service.Service(); }, beforeClients);
}

ServedRoomService::ServedRoomService(const std::string& host, uint16_t port, RoomTokens tokens, RoomLimits limits,
                                     MatchRecord matches)
    : _link(Online::ListenOnUdp(host, port, limits.Admission())),
      _service(*_link, std::move(tokens), SystemClocks(), limits, std::move(matches)) {}

void ServedRoomService::ServeOnce(double mostSeconds) {
    // What waits in the link is not always in the socket, which is what Wait watches.
    if (!_isBehind) _link->Wait(mostSeconds);
    _isBehind = _service.Service();
}

}
