// The heap and the program's own code in pages of 2 MB.
//
// A match keeps tens of megabytes of small objects on the heap, and a frame reads them all over. In pages of 4 KB the
// processor's cache of addresses holds only a small part of that, and a frame that starts after a rest finds it cold
// and walks the page tables for nearly every object again; in pages of 2 MB a few dozen entries cover the heap. The C
// library takes such pages for its heap only when its environment says so as the program starts, so a program that
// asks for them starts itself again, once, with the setting added. Where the setting is already there, even as
// `GLIBC_TUNABLES=glibc.malloc.hugetlb=0` to refuse them, it is kept as it stands.
//
// The same holds for code: a frame runs a few megabytes of it, scattered over hundreds of small pages. The system maps
// a program's file in small pages, so the code is copied once, as the program starts, onto large pages at the same
// addresses. Whoever refuses large pages for the heap is refused them for the code too: a profiler, which names code
// by the file it was mapped from, needs `GLIBC_TUNABLES=glibc.malloc.hugetlb=0`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace Engine {

// Call first in `main`, before anything is started or written. Returns only where the program goes on as it is.
void UseLargePages(char** words);

// The C library's settings to start again with, given its settings now (null: none) and how the system hands out
// large pages (the text of /sys/kernel/mm/transparent_hugepage/enabled, empty where it cannot be read); none when the
// program should go on as it is.
std::optional<std::string> LargePageSettings(const char* settings, const std::string& systemPolicy);

// Where the code now lies on memory asked for in pages of 2 MB.
struct MovedCode {
    std::uintptr_t Start = 0;
    std::size_t Bytes = 0;
};

// Copies the whole pages of 2 MB of the program's own code (the part of its file that is mapped to run, which holds
// this function) onto memory of large pages at the same addresses, and returns where; nothing where the system gives
// no large pages, they are refused, the program runs under an inspector or the code lies elsewhere already. What
// runs meanwhile on other threads runs on: each address holds the same bytes before and after.
MovedCode MoveCodeToLargePages();

// The same for the mapping that holds the address, whatever the system's policy: nothing where that mapping is not of
// a file, does not run or holds no whole large page.
MovedCode MoveToLargePages(std::uintptr_t address);

}
