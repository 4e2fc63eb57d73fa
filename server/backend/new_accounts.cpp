#include "server/backend/new_accounts.h"

#include <algorithm>

namespace Server {

// Milliseconds of Unix time are whole numbers far below 2^53, so they are kept exactly as doubles.
bool NewAccountLimit::Allows(const std::string& group, std::int64_t now) const {
    if (group.empty()) return true;
    const auto found = _paces.find(group);
    return found == _paces.end() || found->second.Allows(static_cast<double>(now));
}

void NewAccountLimit::Count(const std::string& group, std::int64_t now) {
    if (group.empty()) return;
    const auto at = static_cast<double>(now);
    _paces.try_emplace(group, _burst, _interval, at).first->second.Count(at);
    if (_paces.size() < _sweepAt) return;
    std::erase_if(_paces, [&](const auto& entry) { return entry.second.IsRested(at); });
    _sweepAt = std::max<std::size_t>(1024, 2 * _paces.size());
}

}  // namespace Server
