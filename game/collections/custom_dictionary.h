// The game's hash map. Entries live in one array, chained through prime-sized buckets, and a removed entry's slot is
// the next one taken. Every walk goes by slot, so its order depends only on the history of additions and removals,
// never on hashes: clients that did the same things walk in the same order.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "game/collections/comparers.h"
#include "game/collections/failures.h"
#include "game/collections/hash_helpers.h"
#include "platform/base/enum_names.h"

namespace Utility::Collections {

// Maps keys to values with two arrays: the buckets hold the first slot of each chain, and the
// entries hold hash, link and pair. Additions go through TryInsert, which searches the key's
// chain, takes a free slot or the next unused one, and links it in at the head. Removals go
// through Free, which unlinks the slot and puts it on the free list. Lookups rest on FindEntry,
// while iterators, views and the Enumerator step with NextLive. Walks remember the version number
// they started with and compare it before each step, so whatever adds, removes or moves entries
// has to raise it.
template <class TKey, class TValue>
struct KeyValuePair {
    TKey Key{};
    TValue Value{};
};

// A reference to a stored value is good until the next addition, removal or `Clear`. Any of those also ends the walks
// in progress: their next step fails. Overwriting a value does neither.
template <class TKey, class TValue, class TComparer = EqualityComparer<TKey>>
class CustomDictionary {
public:
    using Pair = KeyValuePair<TKey, TValue>;

private:
    struct Entry {
        int HashCode = 0;  // -1 on the free list
        // The next slot in the same bucket's chain or, after removal, on the free list; -1 ends
        // both.
        int Next = 0;
        Pair Item;
    };

    // What a walk yields of each entry.
    struct PairOf {
        static auto& Get(auto& entry) { return entry.Item; }
    };
    struct KeyOf {
        static const TKey& Get(const auto& entry) { return entry.Item.Key; }
    };
    struct ValueOf {
        static auto& Get(auto& entry) { return entry.Item.Value; }
    };

    // TPart picks what is yielded, and a const TOwner makes it read-only. The end is slot -1,
    // which is also what NextLive gives when nothing is left, so an empty dictionary starts out
    // equal to its end.
    template <class TOwner, class TPart>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using difference_type = std::ptrdiff_t;
        using reference = decltype(TPart::Get(std::declval<TOwner&>()._entries[0]));
        using value_type = std::remove_cvref_t<reference>;
        using pointer = std::add_pointer_t<reference>;

        Iterator() = default;
        explicit Iterator(TOwner& owner) : _owner(&owner), _version(owner._version), _index(owner.NextLive(0)) {}

        reference operator*() const { return TPart::Get(_owner->_entries[_index]); }
        pointer operator->() const { return &**this; }
        Iterator& operator++() {
            // Checked before the step, because after a removal or a resize the slot number may no
            // longer lead to the entries still to be visited.
            _owner->CheckVersion(_version);
            _index = _owner->NextLive(_index + 1);
            return *this;
        }
        Iterator operator++(int) { return std::exchange(*this, std::next(*this)); }
        // Compares slots only, so iterators of two different dictionaries can compare equal.
        bool operator==(const Iterator& other) const { return _index == other._index; }

    private:
        TOwner* _owner = nullptr;
        uint32_t _version = 0;
        int _index = -1;
    };

    // A live view of the keys or of the values.
    template <class TOwner, class TPart>
    class View {
    public:
        using Element = typename Iterator<TOwner, TPart>::value_type;

        explicit View(TOwner& dictionary) : _dictionary(&dictionary) {}

        int Count() const { return _dictionary->Count(); }
        bool Contains(const Element& item) const {
            // Keys are looked up by hash, with the dictionary's comparer; values need a scan of
            // the entries.
            if constexpr (std::is_same_v<TPart, KeyOf>) {
                return _dictionary->ContainsKey(item);
            } else {
                return _dictionary->ContainsValue(item);
            }
        }
        void CopyTo(std::span<Element> array, int index) const {
            Failures::CheckCopyArguments(static_cast<int>(array.size()), index, Count());
            for (const Element& item : *this) array[index++] = item;
        }
        std::vector<Element> ToArray() const { return std::vector<Element>(begin(), end()); }

        // Each call starts a new walk with the version of that moment, so a view kept across
        // changes can be walked again.
        auto begin() const { return Iterator<TOwner, TPart>(*_dictionary); }
        auto end() const { return Iterator<TOwner, TPart>(); }

    private:
        TOwner* _dictionary;
    };

public:
    using KeyCollection = View<const CustomDictionary, KeyOf>;
    using ValueCollection = View<CustomDictionary, ValueOf>;

    // A walk that is advanced by hand. `Current` is a copy; `CurrentValueRef` is the stored value.
    class Enumerator {
    public:
        explicit Enumerator(CustomDictionary& dictionary) : _dictionary(&dictionary), _version(dictionary._version) {}

        // Leaves `_index` one past the slot just read. With slots 0 and 2 live and 1 free,
        // successive calls leave it at 1, then 3, then 4 with a false result; further calls stay
        // at 4 and return false again.
        bool MoveNext() {
            _dictionary->CheckVersion(_version);
            const int live = _dictionary->NextLive(_index);
            _index = (live < 0 ? _dictionary->_count : live) + 1;
            _current = live < 0 ? Pair{} : _dictionary->_entries[live].Item;
            return live >= 0;
        }
        void Reset() {
            _dictionary->CheckVersion(_version);
            _index = 0;
            _current = {};
        }

        const Pair& Current() const { return _current; }
        const TKey& CurrentKey() const { return _current.Key; }
        const TValue& CurrentValue() const { return _current.Value; }
        // The minus one undoes the step past the current slot. Before the first MoveNext this asks
        // for slot -1 and fails.
        TValue& CurrentValueRef() const { return _dictionary->GetValueByEntry(_index - 1); }

    private:
        CustomDictionary* _dictionary;
        uint32_t _version;
        Pair _current;
        int _index = 0;
    };

    CustomDictionary() = default;
    explicit CustomDictionary(TComparer comparer) : _comparer(std::move(comparer)) {}
    explicit CustomDictionary(int capacity, TComparer comparer = {}) : _comparer(std::move(comparer)) {
        if (capacity < 0) Failures::OutOfRange("capacity");
        // A capacity of zero allocates nothing; the first insertion does it then.
        if (capacity > 0) Initialize(capacity);
    }
    // From any sized sequence of key and value pairs, in its order.
    template <class TSource>
    requires requires(const TSource& source) { std::size(source); }
    CustomDictionary(const TSource& dictionary, TComparer comparer)
        : CustomDictionary(static_cast<int>(std::size(dictionary)), std::move(comparer)) {
        // Goes through Add, so a key that occurs twice in the source is a failure, not an
        // overwrite.
        for (const auto& [key, value] : dictionary) Add(key, value);
    }
    CustomDictionary(std::initializer_list<Pair> pairs) : CustomDictionary(pairs, TComparer{}) {}

    // Copies slots, links and free list as they are, so the copy walks in the same order and will
    // reuse freed slots in the same order.
    CustomDictionary(const CustomDictionary&) = default;
    CustomDictionary& operator=(const CustomDictionary&) = default;
    // The comparer is copied, not moved, so the source stays a usable, empty dictionary. Its
    // stored hashes came from that comparer, which is why contents and comparer have to travel
    // together.
    CustomDictionary(CustomDictionary&& other) noexcept : _comparer(other._comparer) { SwapContents(other); }
    CustomDictionary& operator=(CustomDictionary&& other) noexcept {
        // Taking the contents out first makes self-assignment harmless: they are swapped straight
        // back. Otherwise the old contents end up in `taken` and die with it, once this dictionary
        // already holds the new ones.
        CustomDictionary taken(std::move(other));
        _comparer = taken._comparer;
        SwapContents(taken);
        return *this;
    }

    const TComparer& Comparer() const { return _comparer; }
    // `_count` includes freed slots: 5 slots used with 2 of them free makes 3 entries.
    int Count() const { return _count - _freeCount; }
    int Capacity() const { return static_cast<int>(_entries.size()); }

    // Reading only, so that `map[key] = value` cannot be mistaken for `Set`.
    const TValue& operator[](const TKey& key) const { return GetValue(key); }
    TValue& GetValue(const TKey& key) { return _entries[ExistingEntry(key)].Item.Value; }
    const TValue& GetValue(const TKey& key) const { return _entries[ExistingEntry(key)].Item.Value; }

    // The stored value, or null.
    TValue* Find(const TKey& key) { return const_cast<TValue*>(std::as_const(*this).Find(key)); }
    const TValue* Find(const TKey& key) const {
        const int index = FindEntry(key);
        return index < 0 ? nullptr : &_entries[index].Item.Value;
    }

    TValue GetValueOrDefault(const TKey& key) const {
        const TValue* stored = Find(key);
        return stored ? *stored : TValue{};
    }

    bool TryGetValue(const TKey& key, TValue& value) const {
        const TValue* stored = Find(key);
        // A miss overwrites the caller's variable with a default value; it does not leave it as it
        // was.
        value = stored ? *stored : TValue{};
        return stored != nullptr;
    }

    // For values held by pointer or `shared_ptr`: true only when the stored object is a `T`.
    template <class T>
    bool TryGetValueWithCast(const TKey& key, std::shared_ptr<T>& value) const {
        // A null stored pointer gives false, just as a missing key or another type does.
        value = std::dynamic_pointer_cast<T>(GetValueOrDefault(key));
        return value != nullptr;
    }
    template <class T>
    bool TryGetValueWithCast(const TKey& key, T*& value) const {
        const TValue* stored = Find(key);
        // The inner test comes before the double dereference, since a present key may hold a null
        // pointer.
        value = stored && *stored ? dynamic_cast<T*>(&**stored) : nullptr;
        return value != nullptr;
    }

    // The index of the key's entry, or -1. Without storage the comparer is not asked.
    int FindEntry(const TKey& key) const {
        // Comes first so that a null key fails even on a dictionary without storage.
        CheckKey(key);
        return _buckets.empty() ? -1 : FindInChain(key, HashOf(key));
    }

    TValue& GetValueByEntry(int idx) {
        if (idx < 0 || idx >= Capacity()) Failures::IndexOutOfRange();
        return _entries[idx].Item.Value;
    }

    bool ContainsKey(const TKey& key) const { return FindEntry(key) >= 0; }

    // A linear scan using the value type's own equality; TComparer concerns keys only.
    bool ContainsValue(const TValue& value) const {
        for (const TValue& stored : Values()) {
            if (DefaultEqualityComparer<TValue>{}.Equals(stored, value)) return true;
        }
        return false;
    }

    void Add(TKey key, TValue value) {
        int index;
        // TryInsert has not moved from the key when it returns false, so its text can still be
        // read for the message.
        if (!TryInsert(key, value, index)) Failures::DuplicateKey(KeyText(key));
    }

    bool TryAdd(TKey key, TValue value) {
        int index;
        return TryInsert(key, value, index);
    }

    // Adds the pair, or overwrites the value of a present key.
    void Set(TKey key, TValue value) {
        int index;
        // The swap leaves the old value in the parameter, to be destroyed after the new one is in
        // place. The stored key is kept, and the version does not change.
        if (!TryInsert(key, value, index)) std::swap(_entries[index].Item.Value, value);
    }

    void SetDefaultValues(const TValue& value) {
        for (TValue& stored : Values()) stored = value;
    }

    bool Remove(const TKey& key) {
        TValue removed{};
        return TryGetAndRemove(key, removed);
    }

    bool TryGetAndRemove(const TKey& key, TValue& value) {
        const int index = FindEntry(key);
        // The pair dies only once the dictionary is whole again: its destructor may come back here.
        Pair removed = index < 0 ? Pair{} : Free(index);
        // On a miss `removed` is a blank pair, so the caller's variable is reset to the default
        // value.
        value = std::move(removed.Value);
        return index >= 0;
    }

    void Clear() {
        // Tests the slots used, not the live entries: a dictionary emptied by removals still goes
        // on, which resets its slot order to start at 0.
        if (_count == 0) return;
        // The dictionary is made empty and consistent before any entry dies, because a destructor
        // may call back into it. Bucket and entry storage is kept.
        const int used = std::exchange(_count, 0);
        _buckets.assign(_buckets.size(), -1);
        _freeList = -1;
        _freeCount = 0;
        ++_version;
        // Each slot is blanked before its old entry is destroyed. `_count` is read again on each
        // turn: if, with 5 used slots, the destructor for slot 4 adds a pair, that pair takes slot
        // 0, `_count` becomes 1, and the loop stops after slot 1 without wiping it.
        for (int i = used - 1; i >= _count; --i) std::exchange(_entries[i], Entry{});
    }

    void CopyTo(std::span<Pair> pairs, int index) const {
        View<const CustomDictionary, PairOf>(*this).CopyTo(pairs, index);
    }

    KeyCollection Keys() const { return KeyCollection(*this); }
    ValueCollection Values() { return ValueCollection(*this); }
    View<const CustomDictionary, ValueOf> Values() const { return View<const CustomDictionary, ValueOf>(*this); }
    Enumerator GetEnumerator() { return Enumerator(*this); }

    // `for (auto& [key, value] : map)`: the value may be written, the key must not be.
    auto begin() { return Iterator<CustomDictionary, PairOf>(*this); }
    auto end() { return Iterator<CustomDictionary, PairOf>(); }
    auto begin() const { return Iterator<const CustomDictionary, PairOf>(*this); }
    auto end() const { return Iterator<const CustomDictionary, PairOf>(); }
    size_t size() const { return static_cast<size_t>(Count()); }

private:
    static std::string KeyText(const TKey& key) {
        if constexpr (std::is_convertible_v<const TKey&, std::string_view>) {
            return std::string(key);
        } else if constexpr (Engine::NamedEnumeration<TKey>) {
            return Engine::EnumName(key);
        } else if constexpr (std::is_integral_v<TKey> || std::is_enum_v<TKey>) {
            return std::to_string(static_cast<long long>(key));
        } else if constexpr (requires { key.ToString(); }) {
            return std::string(key.ToString());
        } else {
            return "(object)";
        }
    }

    static void CheckKey(const TKey& key) {
        // For key types that cannot be null the test is dropped at compile time.
        if constexpr (Nullable<TKey>) {
            if (key == nullptr) Failures::NullKey();
        }
    }

    // Clearing the sign bit keeps the remainder in BucketOf from going negative and reserves -1
    // for free slots. A hash of -1 becomes 2147483647.
    int HashOf(const TKey& key) const { return _comparer.GetHashCode(key) & 0x7FFFFFFF; }

    // Needs buckets to exist, or it would divide by zero; callers check for that or allocate
    // first.
    int BucketOf(int hash) const { return hash % static_cast<int>(_buckets.size()); }

    int FindInChain(const TKey& key, int hash) const {
        for (int i = _buckets[BucketOf(hash)]; i >= 0; i = _entries[i].Next) {
            // The hashes are compared first, so the comparer's Equals runs only for entries whose
            // full hash agrees, not for all that share the bucket.
            if (_entries[i].HashCode == hash && _comparer.Equals(_entries[i].Item.Key, key)) return i;
        }
        return -1;
    }

    int ExistingEntry(const TKey& key) const {
        const int index = FindEntry(key);
        if (index < 0) Failures::KeyNotFound();
        return index;
    }

    // The first live slot from `index` on, or -1.
    int NextLive(int index) const {
        while (index < _count && _entries[index].HashCode < 0) ++index;
        return index < _count ? index : -1;
    }

    // An exact comparison: one change anywhere in the dictionary ends a walk, even if it touched a
    // slot already passed.
    void CheckVersion(uint32_t version) const {
        if (version != _version) Failures::ChangedVersion();
    }

    void Initialize(int capacity) { Resize(HashHelpers::GetPrime(capacity)); }

    // Moves from the key and the value only when it adds them.
    bool TryInsert(TKey& key, TValue& value, int& index) {
        CheckKey(key);
        const int hash = HashOf(key);
        // Has to come before the chain search, which needs a bucket to start from.
        if (_buckets.empty()) Initialize(0);
        index = FindInChain(key, hash);
        if (index >= 0) return false;

        // The slot is taken before the bucket is worked out. TakeSlot may resize, which changes
        // the bucket count and replaces the array that `head` refers into.
        index = TakeSlot();
        int& head = _buckets[BucketOf(hash)];
        // The new entry points at the former head and then becomes the head. If the bucket held 4
        // and the new slot is 7, slot 7 links to 4 and the bucket holds 7.
        _entries[index] = Entry{hash, head, Pair{std::move(key), std::move(value)}};
        head = index;
        ++_version;
        return true;
    }

    int TakeSlot() {
        // Last freed, first reused: after removing slots 2 and then 5, the next additions take 5,
        // then 2. Growing is considered only when no slot is free, which is what lets Resize
        // assume live entries.
        if (_freeCount > 0) {
            --_freeCount;
            return std::exchange(_freeList, _entries[_freeList].Next);
        }
        if (_count == Capacity()) Resize(HashHelpers::ExpandPrime(_count));
        return _count++;
    }

    Pair Free(int index) {
        Entry& entry = _entries[index];
        // `link` points at the number that refers to the slot, be it the bucket or an earlier
        // entry's Next, so one assignment unlinks a head and a middle entry alike. The index must
        // be that of a live entry, or the search would run off its chain.
        int* link = &_buckets[BucketOf(entry.HashCode)];
        while (*link != index) link = &_entries[*link].Next;
        *link = entry.Next;

        // Only now may the hash be overwritten, since finding the bucket needed it.
        entry.HashCode = -1;
        entry.Next = std::exchange(_freeList, index);
        ++_freeCount;
        ++_version;
        // The blank pair keeps a free slot from holding on to the removed key's and value's
        // resources.
        return std::exchange(entry.Item, Pair{});
    }

    // Only ever called with every used slot live.
    void Resize(int newSize) {
        std::vector<int> buckets(newSize, -1);
        std::vector<Entry> entries(newSize);
        for (int i = 0; i < _count; ++i) {
            // Entries keep their slot numbers, so growing does not alter the order of walks. Only
            // the chains are rebuilt from the stored hashes, without asking the comparer: with 7
            // buckets, hash 10 goes to bucket 3.
            entries[i] = std::move(_entries[i]);
            entries[i].Next = std::exchange(buckets[entries[i].HashCode % newSize], i);
        }
        _buckets = std::move(buckets);
        _entries = std::move(entries);
    }

    // Leaves the comparers alone; callers must see that each side has the one its hashes were made
    // with. Both versions go up, so walks on either dictionary end.
    void SwapContents(CustomDictionary& other) noexcept {
        _buckets.swap(other._buckets);
        _entries.swap(other._entries);
        std::swap(_count, other._count);
        std::swap(_freeList, other._freeList);
        std::swap(_freeCount, other._freeCount);
        ++_version;
        ++other._version;
    }

    // The first slot of each chain, or -1. Resize gives this array and `_entries` the same length.
    std::vector<int> _buckets;
    std::vector<Entry> _entries;
    int _count = 0;  // slots used so far, free ones included
    uint32_t _version = 0;
    // The most recently freed slot, or -1; the rest follow through Next.
    int _freeList = -1;
    int _freeCount = 0;
    [[no_unique_address]] TComparer _comparer{};
};

}
