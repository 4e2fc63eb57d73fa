#include "server/backend/new_accounts.h"

#include <algorithm>

namespace Server {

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
