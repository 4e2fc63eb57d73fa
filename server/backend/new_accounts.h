// How many accounts each address has made lately, so that one address cannot make accounts without end and with them
// take every seat and room of the room service.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Server {

// What counts as one address: an IPv4 address, or the /64 network of an IPv6 address, which is what one household or
// one rented machine is given. Empty for a request made in the process.
std::string AddressGroup(std::string_view peer);

// Not safe across threads: the backend uses it inside its turn.
class NewAccountLimit {
public:
    NewAccountLimit(int most, std::int64_t windowMilliseconds) : _most(most), _window(windowMilliseconds) {}

    // Whether `group` may make another account at `now` (Unix milliseconds). The process itself always may.
    bool Allows(const std::string& group, std::int64_t now) const;
    void Count(const std::string& group, std::int64_t now);

    std::size_t GroupsHeld() const { return _windows.size(); }

private:
    struct Window {
        std::int64_t Start = 0;
        int Made = 0;
    };

    bool Expired(const Window& window, std::int64_t now) const { return now - window.Start >= _window; }

    int _most;
    std::int64_t _window;
    std::map<std::string, Window> _windows;
    // The table is swept of expired windows whenever it reaches this size, so it holds only the groups of a window.
    std::size_t _sweepAt = 1024;
};

}  // namespace Server
