// The events that a room keeps for those who join later, in the order they were added, and what they cost it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/online/rooms/wire/room_types.h"

namespace Server {

class EventCache {
    struct Holders;

public:
    struct Entry {
        uint8_t Code;
        int Owner;   // The room's own are kept after their sender leaves.
        int Sender;  // The only member but the master who may change it.
        size_t Footprint;
        std::vector<uint8_t> Content;    // As it travels.
        std::vector<std::string> Terms;  // What a removal can ask for.
        // Where each term is in the index, in the same order, and this entry's link in the list of the term's
        // holders. The index's elements stay where they are while they hold anything, and the places while they are
        // linked, so removing an entry needs no lookups.
        struct Place {
            std::pair<const std::string, Holders>* Term = nullptr;
            Place* Previous = nullptr;
            Place* Next = nullptr;
            std::map<uint64_t, Entry>::iterator Holder;
        };
        std::vector<Place> Indexed;
        // How many terms the index had dropped when this entry was removed: while that has not changed, the places'
        // terms are still in the index, and an entry that reuses this one's node finds its equal terms through them.
        uint64_t DroppedTermsAtRemoval = 0;
    };

    // Who asks for a removal. A member changes what it sent, and the master also the room's own events, whoever
    // sent them.
    struct Changer {
        int Actor;
        bool IsMaster;
    };

    // What the entries of one sender take.
    struct Share {
        size_t Bytes = 0;
        size_t Events = 0;
    };

    // The index points into the entries, so a cache moves but is not copied.
    EventCache() = default;
    EventCache(const EventCache&) = delete;
    EventCache& operator=(const EventCache&) = delete;
    EventCache(EventCache&&) = default;
    EventCache& operator=(EventCache&&) = default;

    // `table` is the content's entries, empty when the content is no table.
    void Add(uint8_t code, int owner, int sender, Online::Bytes content, const Online::EventTable& table);
    // Code 0 stands for any code, and no owners for any owner. Matches that the changer may not change stay.
    void Remove(uint8_t code, const std::vector<int>& owners, const Online::EventTable& filter, Changer changer);
    void RemoveOwnedBy(int owner);
    // Every entry that this actor sent, the room's own among them.
    void RemoveSentBy(int sender);

    const std::map<uint64_t, Entry>& Entries() const { return _entries; }
    // What the entries and their index hold, with an estimate of the bookkeeping around each.
    size_t SizeInBytes() const { return _sizeInBytes; }
    // Of the entries that this actor sent, the room's own among them.
    Share SentBy(int sender) const;
    // What an entry of this content would add at most.
    static size_t FootprintOf(size_t contentBytes);

private:
    // By a running number, which keeps the order.
    using EntryMap = std::map<uint64_t, Entry>;
    // The entries that hold a term, linked through their places in the order they were added, which is the order of
    // their numbers, so that a removal reaches its candidates without walking the entries' tree.
    struct Holders {
        Entry::Place* First = nullptr;
        Entry::Place* Last = nullptr;
        size_t Count = 0;
        bool Emptied = false;  // Waits among the emptied terms.
    };
    // A term is a few bytes, for which a general hash's call costs more than the hashing. Long ones, which only
    // strangers send, go to the general one. It may throw, as far as the index knows, so that the index keeps each
    // element's hash beside it and a search reads no other element's term.
    struct TermHash {
        size_t operator()(const std::string& term) const;
    };
    // Only ever looked up, never walked: every raise and removal asks it for each of its terms, and a hash of a short
    // term costs less than comparing it with a dozen others.
    using Index = std::unordered_map<std::string, Holders, TermHash>;

    void FindMatches(const std::vector<int>& owners, const std::vector<std::string>& terms,
                     const std::optional<Changer>& changer);
    void Erase(EntryMap::iterator removed);
    void AddToIndex(const std::string& term, EntryMap::iterator added, Entry::Place& place);
    void Link(Index::value_type& term, EntryMap::iterator added, Entry::Place& place);
    // Drops the terms that the last removal emptied and nothing since has held again.
    void DropEmptiedTerms();

    EntryMap _entries;
    // Every character replaces its snapshot each step, so a removal looks only at the entries of its rarest term.
    Index _entriesByTerm;
    uint64_t _lastNumber = 0;
    size_t _sizeInBytes = 0;
    std::map<int, Share> _sentBy;

    // A replacement every step would otherwise cost a dozen allocations: the nodes and buffers of what was removed are
    // kept for what is added next, up to a bound.
    std::vector<std::map<uint64_t, Entry>::node_type> _spareEntries;
    std::vector<Index::node_type> _spareTerms;
    std::vector<std::string> _filterTerms;
    std::vector<const Index::value_type*> _filterIndexed;
    std::vector<EntryMap::iterator> _matches;
    // A replacement removes an entry and adds one with the same terms at once, so a term that a removal empties
    // stays in the index until the next removal, and the addition finds it there.
    std::vector<Index::value_type*> _emptiedTerms;
    uint64_t _droppedTerms = 0;
    // The terms of an entry being added, kept apart until they are compared with those of the node it reuses.
    std::vector<std::string> _addedTerms;
};

}
