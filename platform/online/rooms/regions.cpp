/*
 * Measures how far away each region is by dialling it and timing how long the link takes to report
 * that it is connected. PingRegions opens one probe per region, Pump polls them, and once no probe
 * holds a link the waiting callbacks run together.
 */
#include "platform/online/rooms/regions.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/base/maths.h"

namespace Online {

namespace {

constexpr double PingTimeoutSeconds = 3;

}

RegionHandler::RegionHandler(std::vector<Region> regions, Dialer dial, TimeSource now)
    : _regions(std::move(regions)), _dial(std::move(dial)), _now(std::move(now)) {}

const Region* RegionHandler::Find(std::string_view code) const {
    const auto found = std::ranges::find(_regions, code, &Region::Code);
    return found == _regions.end() ? nullptr : &*found;
}

const Region* RegionHandler::Best() const {
    // Of equal pings, the first listed wins.
    return _regions.empty() ? nullptr : &*std::ranges::min_element(_regions, {}, &Region::Ping);
}

void RegionHandler::PingRegions(const Engine::Callback<const RegionHandler&>& completion) {
    _pinged.Add(completion);
    StartPinging();
}

void RegionHandler::StartPinging() {
    if (IsPinging()) return;
    // Probe i belongs to region i, as Pump pairs them by index.
    for (const Region& region : _regions) _probes.push_back({_dial(region.Address), _now()});
}

void RegionHandler::Pump() {
    for (size_t i = 0; i < _probes.size(); ++i) PumpProbe(_probes[i], _regions[i]);
    if (std::ranges::any_of(_probes, [](const Probe& probe) { return probe.Link != nullptr; })) return;

    _probes.clear();
    // Moved out first, so that a callback calling PingRegions does not alter the list being run.
    const auto pinged = std::move(_pinged);
    Engine::Guarded([&] { pinged(*this); });
}

// Opening a connection takes one round trip.
void RegionHandler::PumpProbe(Probe& probe, Region& region) const {
    if (!probe.Link) return;
    const std::optional<LinkEvent> outcome = probe.Link->Poll();
    const double elapsed = _now() - probe.StartedAt;
    if (!outcome && elapsed < PingTimeoutSeconds) return;

    const bool reached = outcome && outcome->Type == LinkEvent::Kind::Connected;
    // Includes the wait until the Pump that sees the event; 0.048 s gives 48.
    region.Ping = reached ? Engine::RoundToInt(elapsed * 1000) : Region::UnreachablePing;
    probe.Link.reset();
}

}
