/*
 * Turns an address into the text key that a limit is counted under. AddressGroup parses and
 * rewrites a single address, and AddressBlock widens that result, so it takes either a raw address
 * or a group.
 */
#include "platform/base/address.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>

#include "platform/base/digest.h"

namespace Engine {
namespace {

constexpr std::string_view GroupSuffix = "::/64";
constexpr size_t GroupHexDigits = 16;  // The 8 bytes of a /64.
constexpr size_t BlockHexDigits = 12;  // The 6 bytes of a /48.

bool IsHex(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}

std::string AddressGroup(std::string_view address) {
    const std::string text(address);
    std::array<unsigned char, 16> bytes{};
    if (inet_pton(AF_INET, text.c_str(), bytes.data()) == 1) return text;
    if (inet_pton(AF_INET6, text.c_str(), bytes.data()) != 1) return text;
    constexpr std::array<unsigned char, 12> MappedPrefix{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (std::equal(MappedPrefix.begin(), MappedPrefix.end(), bytes.begin())) {
        char ip4[INET_ADDRSTRLEN] = "";
        inet_ntop(AF_INET, bytes.data() + 12, ip4, sizeof ip4);
        return ip4;
    }
    return ToHex(ByteView(bytes.data(), 8)) + std::string(GroupSuffix);
}

std::string AddressBlock(std::string_view address) {
    // A group is cut as text, since inet_pton rejects its /64 suffix: 20010db800000000::/64
    // becomes 20010db80000::/48.
    if (address.size() == GroupHexDigits + GroupSuffix.size() && address.ends_with(GroupSuffix) &&
        IsHex(address.substr(0, GroupHexDigits)))
        return std::string(address.substr(0, BlockHexDigits)) + "::/48";
    const std::string group = AddressGroup(address);
    // Recurses at most once, because AddressGroup returns its own output unchanged.
    if (group != address) return AddressBlock(group);
    std::array<unsigned char, 4> ip4{};
    if (inet_pton(AF_INET, group.c_str(), ip4.data()) != 1) return group;
    ip4[3] = 0;
    char text[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, ip4.data(), text, sizeof text);
    return std::string(text) + "/24";
}

}
