// The link to a room service that runs inside the same program, on the same thread and clock.
#pragma once

#include "platform/online/rooms/link/link.h"

namespace Online {

// What the server's end reports waiting for a peer. Nothing waits in memory, so a test sets it.
struct Backlog {
    size_t Bytes = 0;  // Of every sender together, and also of each sender alone.
    double SecondsBehind = 0;
};

class MemoryNetwork {
public:
    explicit MemoryNetwork(TimeSource now, double timeoutSeconds = DefaultTimeoutSeconds);

    // The server's end. Dialling fails while there is none.
    std::unique_ptr<ILink> Listen();
    // Reaches that server whatever the address. It may outlive the network. The server sees its connections come from
    // `from`, or from this process where it is empty.
    Dialer MakeDialer(const std::string& from = {}) const;
    // What the server's end reports waiting for every connection from `from`, as a dialer was made with it, until it
    // is set again.
    void SetBacklog(const std::string& from, Backlog backlog);

private:
    struct Shared;
    class End;

    std::shared_ptr<Shared> _shared;
};

}
