#include "server/backend/new_accounts.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>

#include "platform/base/digest.h"

namespace Server {

std::string AddressGroup(std::string_view peer) {
    const std::string text(peer);
    std::array<unsigned char, 16> bytes{};
    if (inet_pton(AF_INET, text.c_str(), bytes.data()) == 1) return text;
    if (inet_pton(AF_INET6, text.c_str(), bytes.data()) != 1) return text;
    constexpr std::array<unsigned char, 12> MappedPrefix{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (std::equal(MappedPrefix.begin(), MappedPrefix.end(), bytes.begin())) {
        char ip4[INET_ADDRSTRLEN] = "";
        inet_ntop(AF_INET, bytes.data() + 12, ip4, sizeof ip4);
        return ip4;
    }
    return Engine::ToHex(Engine::ByteView(bytes.data(), 8)) + "::/64";
}

bool NewAccountLimit::Allows(const std::string& group, std::int64_t now) const {
    if (group.empty()) return true;
    const auto found = _paidUntil.find(group);
    return found == _paidUntil.end() || found->second - now <= (_burst - 1) * _interval;
}

void NewAccountLimit::Count(const std::string& group, std::int64_t now) {
    if (group.empty()) return;
    std::int64_t& paidUntil = _paidUntil.try_emplace(group, now).first->second;
    paidUntil = std::max(paidUntil, now) + _interval;
    if (_paidUntil.size() < _sweepAt) return;
    std::erase_if(_paidUntil, [&](const auto& entry) { return entry.second <= now; });
    _sweepAt = std::max<std::size_t>(1024, 2 * _paidUntil.size());
}

}  // namespace Server
