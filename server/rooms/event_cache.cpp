#include "server/rooms/event_cache.h"

#include <algorithm>
#include <charconv>

#include "platform/online/rooms/wire/messages.h"

namespace Server {

namespace {

// A replacement every step needs about as many spares as a step replaces.
constexpr size_t MostSpareNodes = 256;
// A spare keeps no larger buffer than this, so that spares do not hold what removals gave back.
constexpr size_t MostSpareBufferBytes = 512;
// Estimates of what the containers and the allocator hold around each entry and each of its terms: the term's string,
// its place among the entry's terms and in the index's set, and the index's own copy of the term.
constexpr size_t EntryOverheadBytes = 256;
constexpr size_t TermOverheadBytes = 128;
// Keys 1 to 7 and 9 onwards, and the code.
constexpr size_t MostTerms = Online::Wire::MaxTableSize + 1;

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

template <class Buffer>
void Trim(Buffer& buffer) {
    if (buffer.capacity() > MostSpareBufferBytes) Buffer().swap(buffer);
}

// Each term is counted twice, as if the index held a copy of its own for every entry.
size_t FootprintOf(const EventCache::Entry& entry) {
    size_t bytes = EntryOverheadBytes + entry.Content.size();
    for (const std::string& term : entry.Terms) bytes += TermOverheadBytes + 2 * term.size();
    return bytes;
}

}

size_t EventCache::TermHash::operator()(const std::string& term) const {
    constexpr size_t MostHashedInPlace = 24;
    if (term.size() > MostHashedInPlace) return std::hash<std::string>()(term);
    // FNV-1a.
    uint64_t hash = 0xcbf29ce484222325;
    for (const char byte : term) hash = (hash ^ static_cast<uint8_t>(byte)) * 0x100000001b3;
    return hash;
}

size_t EventCache::FootprintOf(size_t contentBytes) {
    // A term is at most the bytes of its value in the content, and two more.
    return EntryOverheadBytes + MostTerms * (TermOverheadBytes + 4) + 3 * contentBytes;
}

EventCache::Share EventCache::SentBy(int sender) const {
    const auto found = _sentBy.find(sender);
    return found == _sentBy.end() ? Share{} : found->second;
}

void EventCache::Add(uint8_t code, int owner, int sender, Online::Bytes content, const Online::EventTable& table) {
    const uint64_t number = ++_lastNumber;
    auto added = _entries.end();
    // A replacement adds an entry with the terms of the one it has just removed, whose node is the newest spare.
    bool reusesTerms = false;
    if (_spareEntries.empty()) {
        added = _entries.emplace_hint(_entries.end(), number, Entry{});
    } else {
        auto node = std::move(_spareEntries.back());
        _spareEntries.pop_back();
        node.key() = number;
        reusesTerms = node.mapped().DroppedTermsAtRemoval == _droppedTerms;
        added = _entries.insert(_entries.end(), std::move(node));
    }
    Entry& entry = added->second;
    entry.Code = code;
    entry.Owner = owner;
    entry.Sender = sender;
    entry.Content.assign(content.begin(), content.end());
    TermsOf(code, table, _addedTerms);
    const size_t termCount = _addedTerms.size();
    const size_t reusable = reusesTerms ? std::min(termCount, entry.Terms.size()) : 0;
    entry.Terms.swap(_addedTerms);
    // The places are linked into the index, so they are all made before the first is linked.
    entry.Indexed.resize(termCount);
    for (size_t term = 0; term < termCount; ++term) {
        if (term < reusable && entry.Terms[term] == _addedTerms[term]) {
            Link(*entry.Indexed[term].Term, added, entry.Indexed[term]);
        } else {
            AddToIndex(entry.Terms[term], added, entry.Indexed[term]);
        }
    }
    entry.Footprint = Server::FootprintOf(entry);
    _sizeInBytes += entry.Footprint;
    Share& share = _sentBy[sender];
    share.Bytes += entry.Footprint;
    ++share.Events;
}

void EventCache::AddToIndex(const std::string& term, EntryMap::iterator added, Entry::Place& place) {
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
    Link(*holders, added, place);
}

void EventCache::Link(Index::value_type& term, EntryMap::iterator added, Entry::Place& place) {
    // Numbers only grow, so the newest goes last.
    Holders& list = term.second;
    place = {&term, list.Last, nullptr, added};
    (list.Last ? list.Last->Next : list.First) = &place;
    list.Last = &place;
    ++list.Count;
}

void EventCache::Remove(uint8_t code, const std::vector<int>& owners, const Online::EventTable& filter,
                        Changer changer) {
    DropEmptiedTerms();
    TermsOf(code, filter, _filterTerms);
    FindMatches(owners, _filterTerms, changer);
    for (const EntryMap::iterator match : _matches) Erase(match);
}

void EventCache::RemoveOwnedBy(int owner) {
    DropEmptiedTerms();
    _filterTerms.clear();
    FindMatches({owner}, _filterTerms, std::nullopt);
    for (const EntryMap::iterator match : _matches) Erase(match);
    // No addition follows this one.
    DropEmptiedTerms();
}

void EventCache::RemoveSentBy(int sender) {
    DropEmptiedTerms();
    _filterTerms.clear();
    FindMatches({}, _filterTerms, Changer{sender, false});
    for (const EntryMap::iterator match : _matches) Erase(match);
    DropEmptiedTerms();
}

void EventCache::DropEmptiedTerms() {
    for (Index::value_type* term : _emptiedTerms) {
        term->second.Emptied = false;
        if (term->second.Count > 0) continue;
        auto spare = _entriesByTerm.extract(term->first);
        ++_droppedTerms;
        Trim(spare.key());
        Keep(_spareTerms, std::move(spare));
    }
    _emptiedTerms.clear();
}

void EventCache::FindMatches(const std::vector<int>& owners, const std::vector<std::string>& terms,
                             const std::optional<Changer>& changer) {
    _matches.clear();
    _filterIndexed.clear();
    const Holders* rarest = nullptr;
    for (const std::string& term : terms) {
        const auto found = _entriesByTerm.find(term);
        if (found == _entriesByTerm.end() || found->second.Count == 0) return;
        if (!rarest || found->second.Count < rarest->Count) rarest = &found->second;
        _filterIndexed.push_back(&*found);
    }
    const auto matches = [&](EntryMap::iterator candidate) {
        const Entry& entry = candidate->second;
        if (!owners.empty() && std::ranges::count(owners, entry.Owner) == 0) return;
        const bool mayChange =
            !changer || entry.Sender == changer->Actor || (changer->IsMaster && entry.Owner == Online::RoomActor);
        if (!mayChange) return;
        // Each term has one element in the index, so an entry holds a term exactly when it is indexed under it.
        const auto isHeld = [&](const Index::value_type* term) {
            return std::ranges::count(entry.Indexed, term, &Entry::Place::Term) > 0;
        };
        if (std::ranges::all_of(_filterIndexed, isHeld)) _matches.push_back(candidate);
    };
    if (!rarest) {
        for (auto candidate = _entries.begin(); candidate != _entries.end(); ++candidate) matches(candidate);
        return;
    }
    for (const Entry::Place* held = rarest->First; held; held = held->Next) matches(held->Holder);
}

void EventCache::Erase(EntryMap::iterator removed) {
    auto node = _entries.extract(removed);
    Entry& entry = node.mapped();
    _sizeInBytes -= entry.Footprint;
    const auto bySender = _sentBy.find(entry.Sender);
    bySender->second.Bytes -= entry.Footprint;
    if (--bySender->second.Events == 0) _sentBy.erase(bySender);
    for (Entry::Place& place : entry.Indexed) {
        Holders& list = place.Term->second;
        (place.Previous ? place.Previous->Next : list.First) = place.Next;
        (place.Next ? place.Next->Previous : list.Last) = place.Previous;
        if (--list.Count == 0 && !list.Emptied) {
            list.Emptied = true;
            _emptiedTerms.push_back(place.Term);
        }
    }
    entry.DroppedTermsAtRemoval = _droppedTerms;
    Trim(entry.Content);
    for (std::string& term : entry.Terms) Trim(term);
    Keep(_spareEntries, std::move(node));
}

}
