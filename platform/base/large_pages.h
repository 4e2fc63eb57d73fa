// The heap in pages of 2 MB.
//
// A match keeps tens of megabytes of small objects on the heap, and a frame reads them all over. In pages of 4 KB the
// processor's cache of addresses holds only a small part of that, and a frame that starts after a rest finds it cold
// and walks the page tables for nearly every object again; in pages of 2 MB a few dozen entries cover the heap. The C
// library takes such pages for its heap only when its environment says so as the program starts, so a program that
// asks for them starts itself again, once, with the setting added. Where the setting is already there, even as
// `GLIBC_TUNABLES=glibc.malloc.hugetlb=0` to refuse them, it is kept as it stands.
#pragma once

#include <optional>
#include <string>

namespace Engine {

// Call first in `main`, before anything is started or written. Returns only where the program goes on as it is.
void UseLargePagesForTheHeap(char** words);

// The C library's settings to start again with, given its settings now (null: none) and how the system hands out
// large pages (the text of /sys/kernel/mm/transparent_hugepage/enabled, empty where it cannot be read); none when the
// program should go on as it is.
std::optional<std::string> LargePageSettings(const char* settings, const std::string& systemPolicy);

}
