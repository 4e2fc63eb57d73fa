// Asking for memory ahead of its reads, so that reads of scattered blocks overlap instead of waiting on one another.
#pragma once

#include <cstddef>
#include <cstring>

namespace Engine {

constexpr size_t CacheLineBytes = 64;

// Asks for the line that holds the address. Written out, since the compiler removes its own prefetch from code whose
// results nothing uses, as if it were dead.
inline void PrefetchLine(const void* address) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(address)));
#else
    __builtin_prefetch(address);
#endif
}

// Asks for every line of a block of memory.
inline void PrefetchBytes(const void* first, size_t bytes) {
    if (bytes == 0) return;
    const char* const start = static_cast<const char*>(first);
    for (size_t offset = 0; offset < bytes; offset += CacheLineBytes) PrefetchLine(start + offset);
    PrefetchLine(start + bytes - 1);
}

// Asks for the slot of the object's table of virtual functions that a call of `method` on it reads. A virtual call
// waits for the object, then for its table, then for the code, each after the other; with the objects asked for
// first, this lets the tables of many calls come side by side. The object's memory must be valid. A method that is
// not virtual reads no table, and nothing is asked.
template <class T>
void PrefetchVirtualSlot(const T* object, void (T::*method)()) {
#if defined(__x86_64__) && defined(__GNUC__)
    // A member function pointer of the Itanium C++ ABI: one more than the slot's offset in the table for a virtual
    // function, and the change to `this`.
    struct Representation {
        ptrdiff_t function;
        ptrdiff_t adjustment;
    } pointer;
    static_assert(sizeof method == sizeof pointer);
    std::memcpy(&pointer, &method, sizeof pointer);
    if ((pointer.function & 1) == 0) return;
    const char* const self = reinterpret_cast<const char*>(object) + pointer.adjustment;
    const char* const table = *reinterpret_cast<const char* const*>(self);
    PrefetchLine(table + pointer.function - 1);
#else
    (void)object;
    (void)method;
#endif
}

}
