#include "platform/base/address.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>

#include "platform/base/digest.h"

namespace Engine {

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
    return ToHex(ByteView(bytes.data(), 8)) + "::/64";
}

}
