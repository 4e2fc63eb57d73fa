// How many accounts each address has made lately, so that one address cannot make accounts without end and with them
// take every seat and room of the room service.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/base/address.h"
#include "platform/base/pace.h"

namespace Server {

// Empty for a request made in the process.
using Engine::AddressGroup;

// Each group may make `burst` accounts at once, and then one more every `intervalMilliseconds`: a farm gets a few a
// hour, and a newcomer behind the address of a household, a school or a carrier waits at most one interval. Not safe
// across threads: the backend uses it inside its turn.
class NewAccountLimit {
public:
    NewAccountLimit(int burst, std::int64_t intervalMilliseconds)
        : _burst(burst), _interval(static_cast<double>(intervalMilliseconds)) {}

    // Whether `group` may make another account at `now` (Unix milliseconds). The process itself always may.
    bool Allows(const std::string& group, std::int64_t now) const;
    void Count(const std::string& group, std::int64_t now);

    std::size_t GroupsHeld() const { return _paces.size(); }

private:
    double _burst;
    double _interval;
    // The groups that made accounts lately. One whose pace has rested is as a new one, and may be forgotten.
    std::map<std::string, Engine::Pace, std::less<>> _paces;
    // The table is swept of such groups whenever it reaches this size.
    std::size_t _sweepAt = 1024;
};

// The same, by address group and by its block (as Engine::AddressBlock counts it): a stranger may hold many addresses
// of one block, so a block makes a few addresses' worth of accounts.
struct NewAccountLimits {
    NewAccountLimit ByAddress;
    NewAccountLimit ByBlock;

    bool Allows(const std::string& group, std::int64_t now) const {
        return ByAddress.Allows(group, now) && ByBlock.Allows(Engine::AddressBlock(group), now);
    }
    void Count(const std::string& group, std::int64_t now) {
        ByAddress.Count(group, now);
        ByBlock.Count(Engine::AddressBlock(group), now);
    }
};

}  // namespace Server
