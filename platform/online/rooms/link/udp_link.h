// The link to a room service in another process, over UDP.
#pragma once

#include "platform/online/rooms/link/link.h"

namespace Online {

class IUdpListener : public ILink {
public:
    virtual uint16_t Port() const = 0;
    // Sleeps until something arrives, or for that long.
    virtual void Wait(double seconds) = 0;
};

// Port 0 takes any free one. Throws when the address cannot be bound.
std::unique_ptr<IUdpListener> ListenOnUdp(const std::string& host, uint16_t port, int maxConnections,
                                          double timeoutSeconds = DefaultTimeoutSeconds);

// Takes addresses as "host:port".
Dialer MakeUdpDialer(double timeoutSeconds = DefaultTimeoutSeconds);

}
