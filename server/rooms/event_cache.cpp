#include "server/rooms/event_cache.h"

#include <algorithm>
#include <charconv>

namespace Server {

namespace {

constexpr size_t MostSpareNodes = 1024;

// Two values have the same term exactly when they are equal: a byte equals an integer, and neither equals text.
struct ValueTerm {
    std::string& term;

    void operator()(uint8_t number) const { (*this)(int32_t{number}); }
    void operator()(int32_t number) const {
        char digits[16];
        const auto end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
        term += 'i';
        term.append(digits, end);
    }
    void operator()(std::string_view text) const {
        term += 't';
        term += text;
    }
    void operator()(Online::Bytes bytes) const {
        term += 'b';
        term.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
};

// Fills `terms` in place, so that the strings it had keep their room.
void TermsOf(uint8_t code, const Online::EventTable& table, std::vector<std::string>& terms) {
    size_t count = 0;
    const auto next = [&]() -> std::string& {
        if (count == terms.size()) terms.emplace_back();
        std::string& term = terms[count++];
        term.clear();
        return term;
    };
    if (code != 0) {
        std::string& term = next();
        term += static_cast<char>(code);
        term += 'c';
    }
    for (const auto& [key, value] : table.Entries()) {
        if (key == Online::EventTable::PayloadKey) continue;
        std::string& term = next();
        term += static_cast<char>(key);
        std::visit(ValueTerm{term}, value);
    }
    terms.resize(count);
}

template <class Node>
void Keep(std::vector<Node>& spares, Node node) {
    if (spares.size() < MostSpareNodes) spares.push_back(std::move(node));
}

}

void EventCache::Add(uint8_t code, int owner, Online::Bytes content, const Online::EventTable& table) {
    const uint64_t number = ++_lastNumber;
    auto added = _entries.end();
    if (_spareEntries.empty()) {
        added = _entries.emplace_hint(_entries.end(), number, Entry{});
    } else {
        auto node = std::move(_spareEntries.back());
        _spareEntries.pop_back();
        node.key() = number;
        added = _entries.insert(_entries.end(), std::move(node));
    }
    Entry& entry = added->second;
    entry.Code = code;
    entry.Owner = owner;
    entry.Content.assign(content.begin(), content.end());
    TermsOf(code, table, entry.Terms);
    for (const std::string& term : entry.Terms) AddToIndex(term, number);
    _sizeInBytes += content.size();
}

void EventCache::AddToIndex(const std::string& term, uint64_t number) {
    auto holders = _entriesByTerm.find(term);
    if (holders == _entriesByTerm.end()) {
        if (_spareTerms.empty()) {
            holders = _entriesByTerm.try_emplace(term).first;
        } else {
            Index::node_type node = std::move(_spareTerms.back());
            _spareTerms.pop_back();
            node.key() = term;
            holders = _entriesByTerm.insert(std::move(node)).position;
        }
    }
    if (_spareHolders.empty()) {
        holders->second.insert(holders->second.end(), number);
        return;
    }
    Holders::node_type node = std::move(_spareHolders.back());
    _spareHolders.pop_back();
    node.value() = number;
    // A table holds each key once, so the number is new to this term.
    holders->second.insert(holders->second.end(), std::move(node));
}

void EventCache::Remove(uint8_t code, const std::vector<int>& owners, const Online::EventTable& filter) {
    TermsOf(code, filter, _filterTerms);
    FindMatches(owners, _filterTerms);
    for (const uint64_t number : _matches) Erase(number);
}

void EventCache::FindMatches(const std::vector<int>& owners, const std::vector<std::string>& terms) {
    _matches.clear();
    const Holders* rarest = nullptr;
    for (const std::string& term : terms) {
        const auto found = _entriesByTerm.find(term);
        if (found == _entriesByTerm.end()) return;
        if (!rarest || found->second.size() < rarest->size()) rarest = &found->second;
    }
    const auto matches = [&](uint64_t number, const Entry& entry) {
        if (!owners.empty() && std::ranges::count(owners, entry.Owner) == 0) return;
        const auto isHeld = [&](const std::string& term) { return std::ranges::count(entry.Terms, term) > 0; };
        if (std::ranges::all_of(terms, isHeld)) _matches.push_back(number);
    };
    if (!rarest) {
        for (const auto& [number, entry] : _entries) matches(number, entry);
        return;
    }
    for (const uint64_t number : *rarest) matches(number, _entries.at(number));
}

void EventCache::Erase(uint64_t number) {
    auto removed = _entries.extract(number);
    _sizeInBytes -= removed.mapped().Content.size();
    for (const std::string& term : removed.mapped().Terms) {
        const auto holders = _entriesByTerm.find(term);
        Keep(_spareHolders, holders->second.extract(number));
        if (holders->second.empty()) Keep(_spareTerms, _entriesByTerm.extract(holders));
    }
    Keep(_spareEntries, std::move(removed));
}

}
