// Asking for memory ahead of its reads, so that reads of scattered blocks overlap instead of waiting on one another.
#pragma once

#include <cstddef>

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

}
