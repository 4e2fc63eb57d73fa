// A dynamic_cast that remembers its answer for each kind of object. The walks over the tree cast every component they
// pass to what they look for, and the language's own cast compares type names on the way; a component of one kind
// always holds the class it is cast to at the same place, so that place is worked out once. Main thread only, as the
// scene is; and not for an object that is still being made, whose kind is not yet its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Engine {

namespace Casts {

// Where the target lies in each kind of object met so far, as an offset from the object's address.
class Memo {
public:
    static constexpr std::ptrdiff_t Unrelated = PTRDIFF_MIN;

    // The remembered offset, or null for a kind not met yet.
    const std::ptrdiff_t* Find(const std::type_info* kind) const {
        if (_slots.empty()) return nullptr;
        for (size_t slot = Place(kind);; slot = (slot + 1) & (_slots.size() - 1)) {
            if (_slots[slot].Kind == kind) return &_slots[slot].Offset;
            if (!_slots[slot].Kind) return nullptr;
        }
    }

    void Remember(const std::type_info* kind, std::ptrdiff_t offset) {
        if (4 * (_count + 1) > 3 * _slots.size()) Grow();
        size_t slot = Place(kind);
        while (_slots[slot].Kind) slot = (slot + 1) & (_slots.size() - 1);
        _slots[slot] = {kind, offset};
        ++_count;
    }

private:
    struct Slot {
        const std::type_info* Kind = nullptr;
        std::ptrdiff_t Offset = 0;
    };

    size_t Place(const std::type_info* kind) const {
        return (reinterpret_cast<std::uintptr_t>(kind) >> 4) & (_slots.size() - 1);
    }

    void Grow() {
        std::vector<Slot> old(_slots.empty() ? 16 : 2 * _slots.size());
        old.swap(_slots);
        _count = 0;
        for (const Slot& slot : old) {
            if (slot.Kind) Remember(slot.Kind, slot.Offset);
        }
    }

    std::vector<Slot> _slots;
    size_t _count = 0;
};

// One for each class cast from as well: the offset is from the address of the object as the caller holds it, and a
// component held as one of its interfaces lies elsewhere than held as a component.
template <class Target, class From>
Memo& MemoOf() {
    static Memo memo;
    return memo;
}

}

// As dynamic_cast<T*>(object), which it asks only the first time it meets a kind of object.
template <class T, class From>
requires std::is_polymorphic_v<From> T* As(From* object) {
    using Bytes = std::conditional_t<std::is_const_v<From>, const char*, char*>;
    if constexpr (std::is_base_of_v<std::remove_const_t<T>, std::remove_const_t<From>>) {
        return object;
    } else {
        if (!object) return nullptr;
        Casts::Memo& memo = Casts::MemoOf<std::remove_const_t<T>, std::remove_const_t<From>>();
        const std::type_info* const kind = &typeid(*object);
        if (const std::ptrdiff_t* offset = memo.Find(kind)) {
            if (*offset == Casts::Memo::Unrelated) return nullptr;
            return reinterpret_cast<T*>(const_cast<char*>(reinterpret_cast<Bytes>(object) + *offset));
        }
        T* const found = dynamic_cast<T*>(object);
        memo.Remember(
            kind, found ? reinterpret_cast<Bytes>(found) - reinterpret_cast<Bytes>(object) : Casts::Memo::Unrelated);
        return found;
    }
}

}
