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
    entry.Indexed.clear();
    for (const std::string& term : entry.Terms) entry.Indexed.push_back(AddToIndex(term, number));
    _sizeInBytes += content.size();
}

EventCache::Index::value_type* EventCache::AddToIndex(const std::string& term, uint64_t number) {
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
        return &*holders;
    }
    Holders::node_type node = std::move(_spareHolders.back());
    _spareHolders.pop_back();
    node.value() = number;
    // A table holds each key once, so the number is new to this term.
    holders->second.insert(holders->second.end(), std::move(node));
    return &*holders;
}

void EventCache::Remove(uint8_t code, const std::vector<int>& owners, const Online::EventTable& filter) {
    TermsOf(code, filter, _filterTerms);
    FindMatches(owners, _filterTerms);
    for (const EntryMap::iterator match : _matches) Erase(match);
}

void EventCache::FindMatches(const std::vector<int>& owners, const std::vector<std::string>& terms) {
    _matches.clear();
    const Holders* rarest = nullptr;
    for (const std::string& term : terms) {
        const auto found = _entriesByTerm.find(term);
        if (found == _entriesByTerm.end()) return;
        if (!rarest || found->second.size() < rarest->size()) rarest = &found->second;
    }
    const auto matches = [&](EntryMap::iterator candidate) {
        const Entry& entry = candidate->second;
        if (!owners.empty() && std::ranges::count(owners, entry.Owner) == 0) return;
        const auto isHeld = [&](const std::string& term) { return std::ranges::count(entry.Terms, term) > 0; };
        if (std::ranges::all_of(terms, isHeld)) _matches.push_back(candidate);
    };
    if (!rarest) {
        for (auto candidate = _entries.begin(); candidate != _entries.end(); ++candidate) matches(candidate);
        return;
    }
    for (const uint64_t number : *rarest) matches(_entries.find(number));
}

void EventCache::Erase(EntryMap::iterator removed) {
    const uint64_t number = removed->first;
    auto node = _entries.extract(removed);
    _sizeInBytes -= node.mapped().Content.size();
    for (Index::value_type* term : node.mapped().Indexed) {
        Keep(_spareHolders, term->second.extract(number));
        if (term->second.empty()) Keep(_spareTerms, _entriesByTerm.extract(term->first));
    }
    Keep(_spareEntries, std::move(node));
}

}
