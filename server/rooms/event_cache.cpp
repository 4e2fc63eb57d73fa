#include "server/rooms/event_cache.h"

#include <algorithm>

namespace Server {

namespace {

// Two values have the same term exactly when they are equal: a byte equals an integer, and neither equals text.
struct ValueTerm {
    std::string operator()(uint8_t number) const { return (*this)(int32_t{number}); }
    std::string operator()(int32_t number) const { return 'i' + std::to_string(number); }
    std::string operator()(std::string_view text) const { return 't' + std::string(text); }
    std::string operator()(Online::Bytes bytes) const { return 'b' + std::string(bytes.begin(), bytes.end()); }
};

std::vector<std::string> TermsOf(uint8_t code, const Online::EventTable& table) {
    std::vector<std::string> terms;
    if (code != 0) terms.push_back({static_cast<char>(code), 'c'});
    for (const auto& [key, value] : table.Entries()) {
        if (key != Online::EventTable::PayloadKey)
            terms.push_back(static_cast<char>(key) + std::visit(ValueTerm(), value));
    }
    return terms;
}

}

void EventCache::Add(uint8_t code, int owner, Online::Bytes content, const Online::EventTable& table) {
    const uint64_t number = ++_lastNumber;
    Entry entry{code, owner, {content.begin(), content.end()}, TermsOf(code, table)};
    for (const std::string& term : entry.Terms) _entriesByTerm[term].insert(number);
    _sizeInBytes += content.size();
    _entries.emplace_hint(_entries.end(), number, std::move(entry));
}

void EventCache::Remove(uint8_t code, const std::vector<int>& owners, const Online::EventTable& filter) {
    const std::vector<std::string> terms = TermsOf(code, filter);
    for (const uint64_t number : Candidates(terms)) {
        const Entry& entry = _entries.at(number);
        if (!owners.empty() && std::ranges::count(owners, entry.Owner) == 0) continue;
        const auto isHeld = [&](const std::string& term) { return std::ranges::count(entry.Terms, term) > 0; };
        if (std::ranges::all_of(terms, isHeld)) Erase(number);
    }
}

std::vector<uint64_t> EventCache::Candidates(const std::vector<std::string>& terms) const {
    const std::set<uint64_t>* rarest = nullptr;
    for (const std::string& term : terms) {
        const auto found = _entriesByTerm.find(term);
        if (found == _entriesByTerm.end()) return {};
        if (!rarest || found->second.size() < rarest->size()) rarest = &found->second;
    }
    if (rarest) return {rarest->begin(), rarest->end()};

    std::vector<uint64_t> all;
    for (const auto& [number, entry] : _entries) all.push_back(number);
    return all;
}

void EventCache::Erase(uint64_t number) {
    const auto removed = _entries.extract(number);
    _sizeInBytes -= removed.mapped().Content.size();
    for (const std::string& term : removed.mapped().Terms) {
        const auto holders = _entriesByTerm.find(term);
        holders->second.erase(number);
        if (holders->second.empty()) _entriesByTerm.erase(holders);
    }
}

}
