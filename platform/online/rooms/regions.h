// The regions that a client can connect to, and the measuring of their distance. A region is one server's address.
#pragma once

#include "platform/base/event.h"
#include "platform/online/rooms/link/link.h"

namespace Online {

struct Region {
    static constexpr int UnreachablePing = 9999;

    std::string Cluster;
    std::string Code;
    std::string Address;
    int Ping = UnreachablePing;  // Milliseconds.
};

// Pings use connections of their own, so they go on whatever becomes of the client's.
class RegionHandler {
public:
    RegionHandler(std::vector<Region> regions, Dialer dial, TimeSource now);

    const std::vector<Region>& EnabledRegions() const { return _regions; }
    const Region* Find(std::string_view code) const;
    // The lowest ping so far; null when there are no regions.
    const Region* Best() const;

    // `completion` runs in a later pump of the client.
    void PingRegions(const Engine::Callback<const RegionHandler&>& completion);
    void StartPinging();
    bool IsPinging() const { return !_probes.empty(); }
    void Pump();

private:
    struct Probe {
        std::unique_ptr<ILink> Link;  // Null once it has its answer.
        double StartedAt;
    };

    void PumpProbe(Probe& probe, Region& region) const;

    std::vector<Region> _regions;
    Dialer _dial;
    TimeSource _now;
    std::vector<Probe> _probes;
    Engine::Event<const RegionHandler&> _pinged;
};

}
