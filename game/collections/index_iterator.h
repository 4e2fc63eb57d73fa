// The walks of the indexed collections. Each step first checks that the collection has not changed.
#pragma once

#include <cstdint>
#include <iterator>
#include <utility>

#include "game/collections/failures.h"

namespace Utility::Collections {

// For range-for and the standard algorithms. `TOwner` offers `Count`, `Version` and an indexer.
template <class TOwner, class T>
class IndexIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using difference_type = std::ptrdiff_t;
    using value_type = T;
    using reference = const T&;
    using pointer = const T*;

    IndexIterator() = default;
    explicit IndexIterator(const TOwner& owner)
        : _owner(&owner), _version(owner.Version()), _index(owner.Count() > 0 ? 0 : -1) {}

    reference operator*() const { return (*_owner)[_index]; }
    pointer operator->() const { return &**this; }
    IndexIterator& operator++() {
        if (_version != _owner->Version()) Failures::ChangedVersion();
        if (++_index >= _owner->Count()) _index = -1;
        return *this;
    }
    IndexIterator operator++(int) { return std::exchange(*this, std::next(*this)); }
    bool operator==(const IndexIterator& other) const { return _index == other._index; }

private:
    const TOwner* _owner = nullptr;
    uint32_t _version = 0;
    int _index = -1;
};

// For a walk that is advanced by hand. `Current` is a copy, and the default value outside the elements.
template <class TOwner, class T>
class IndexEnumerator {
public:
    explicit IndexEnumerator(const TOwner& owner) : _owner(&owner), _version(owner.Version()) {}

    bool MoveNext() {
        CheckVersionAndThrow();
        const bool more = _index < _owner->Count();
        _current = more ? (*_owner)[_index++] : T{};
        return more;
    }
    void Reset() {
        CheckVersionAndThrow();
        _index = 0;
        _current = T{};
    }
    const T& Current() const { return _current; }

private:
    void CheckVersionAndThrow() const {
        if (_version != _owner->Version()) Failures::ChangedVersion();
    }

    const TOwner* _owner;
    uint32_t _version;
    int _index = 0;
    T _current{};
};

}
