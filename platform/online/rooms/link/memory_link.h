// The link to a room service that runs inside the same program, on the same thread and clock.
#pragma once

#include "platform/online/rooms/link/link.h"

namespace Online {

class MemoryNetwork {
public:
    explicit MemoryNetwork(TimeSource now, double timeoutSeconds = DefaultTimeoutSeconds);

    // The server's end. Dialling fails while there is none.
    std::unique_ptr<ILink> Listen();
    // Reaches that server whatever the address. It may outlive the network. The server sees its connections come from
    // `from`, or from this process where it is empty.
    Dialer MakeDialer(const std::string& from = {}) const;

private:
    struct Shared;
    class End;

    std::shared_ptr<Shared> _shared;
};

}
