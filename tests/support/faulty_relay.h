// A bad network between the players and a server, on loopback. It listens on one port for both UDP and TCP, as a
// server does, and passes everything on to the server's port of that number. Datagrams are held back, shuffled by
// jitter and lost; the backend's TCP streams pass untouched.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace Testing {

struct LinkFaults {
    double DelaySeconds = 0;   // Each way.
    double JitterSeconds = 0;  // Up to this much more or less, so that datagrams overtake each other.
    double LossShare = 0;      // Of the datagrams, each way.
    int64_t Seed = 1;
    // A slow line towards the players, of all of them together: what it cannot send yet waits, up to `QueueBytes`,
    // and what overflows is lost. None where zero.
    double BytesPerSecondToPlayers = 0;
    size_t QueueBytesToPlayers = 0;
    // Datagrams towards the players that hold these bytes wait until `HoldingSeconds` after the first of them came,
    // as a packet that the line loses again and again would while everything else passes, and then go on together.
    // None where empty.
    std::string HeldToPlayersHolding = {};
    double HoldingSeconds = 0;
    // The datagrams of these numbers are lost, counted from 1 in each direction over all players together.
    std::vector<int64_t> LostToServer = {}, LostToPlayers = {};
};

// What passed, counted from the start. Read it once the players have gone.
struct RelayCounts {
    std::atomic<int64_t> Datagrams = 0, Bytes = 0, Lost = 0;
    std::atomic<int64_t> DatagramsToServer = 0, BytesToServer = 0;
};

class FaultyRelay {
public:
    // Throws when it cannot listen. After `mostSeconds` it stops relaying, so that a stuck test cannot go on for ever.
    FaultyRelay(uint16_t serverPort, LinkFaults faults, double mostSeconds = 900);
    FaultyRelay(const FaultyRelay&) = delete;
    ~FaultyRelay();

    // "127.0.0.1:port", for the players.
    std::string Address() const;
    const RelayCounts& Counts() const { return _counts; }
    // For that long from now, every datagram either way is held, and then passed on, as through a tunnel.
    void Stall(double seconds);

private:
    void Run(std::stop_token stop);

    uint16_t _serverPort;
    LinkFaults _faults;
    double _mostSeconds;
    int _datagrams = -1, _streams = -1;
    uint16_t _port = 0;
    RelayCounts _counts;
    std::atomic<int64_t> _stalledUntil = 0;  // On the steady clock, in its ticks.
    std::jthread _thread;
};

}
