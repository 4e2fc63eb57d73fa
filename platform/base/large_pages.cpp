#include "platform/base/large_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace Engine {
namespace {

constexpr const char* SettingsName = "GLIBC_TUNABLES";
constexpr const char* LargePages = "glibc.malloc.hugetlb=1";

// Valgrind brings its own allocator, and cannot follow the program into its second start: it runs the program on its
// own processor, where the program's own file is the inspector's. It is known by the library it preloads.
bool UnderInspection() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    const char* preloaded = std::getenv("LD_PRELOAD");
    return preloaded != nullptr && std::strstr(preloaded, "vgpreload") != nullptr;
#endif
}

// A file of the system's reports a size that it does not have, so it is read by line.
std::string SystemPolicy() {
    std::string line;
    std::getline(std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"), line);
    return line;
}

bool SystemGivesLargePages(const std::string& policy) {
    return policy.find("[always]") != std::string::npos || policy.find("[madvise]") != std::string::npos;
}

constexpr std::uintptr_t LargePage = std::uintptr_t{2} << 20;
// Asks the system to make large pages of a range at once, rather than some time later (Linux 6.1 and later).
constexpr int CollapseNow = 25;

// The range of the mapping that holds the address, where it is of a file and runs.
std::optional<MovedCode> CodeMappingOf(std::uintptr_t address) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        std::istringstream fields(line);
        std::string range, permissions, offset, device;
        unsigned long inode = 0;
        fields >> range >> permissions >> offset >> device >> inode;
        const size_t dash = range.find('-');
        if (dash == std::string::npos) continue;
        const std::uintptr_t low = std::stoull(range.substr(0, dash), nullptr, 16);
        const std::uintptr_t high = std::stoull(range.substr(dash + 1), nullptr, 16);
        if (address < low || address >= high) continue;
        if (permissions.size() < 3 || permissions[2] != 'x' || inode == 0) return std::nullopt;
        return MovedCode{.Start = low, .Bytes = high - low};
    }
    return std::nullopt;
}

}

MovedCode MoveCodeToLargePages() {
    if (UnderInspection() || !SystemGivesLargePages(SystemPolicy())) return {};
    const char* settings = std::getenv(SettingsName);
    if (settings != nullptr && std::strstr(settings, "glibc.malloc.hugetlb=0") != nullptr) return {};
    return MoveToLargePages(reinterpret_cast<std::uintptr_t>(&MoveCodeToLargePages));
}

MovedCode MoveToLargePages(std::uintptr_t address) {
#if defined(__linux__)
    const auto mapping = CodeMappingOf(address);
    if (!mapping) return {};
    // Only whole large pages: the ends of the mapping stay as they are.
    const std::uintptr_t start = (mapping->Start + LargePage - 1) & ~(LargePage - 1);
    const std::uintptr_t end = (mapping->Start + mapping->Bytes) & ~(LargePage - 1);
    if (end <= start) return {};
    const size_t bytes = end - start;

    void* room = mmap(nullptr, bytes + LargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (room == MAP_FAILED) return {};
    // The copy must begin on a large page's boundary; what lies either side of it is given back.
    const auto roomStart = reinterpret_cast<std::uintptr_t>(room);
    const std::uintptr_t copy = (roomStart + LargePage - 1) & ~(LargePage - 1);
    if (copy > roomStart) munmap(room, copy - roomStart);
    if (roomStart + bytes + LargePage > copy + bytes)
        munmap(reinterpret_cast<void*>(copy + bytes), roomStart + bytes + LargePage - copy - bytes);
    auto* target = reinterpret_cast<void*>(copy);
    madvise(target, bytes, MADV_HUGEPAGE);
    std::memcpy(target, reinterpret_cast<const void*>(start), bytes);
    madvise(target, bytes, CollapseNow);
    // The copy runs before it takes the code's place, so the code is never writable nor missing: the move swaps one
    // mapping of the same bytes for another.
    if (mprotect(target, bytes, PROT_READ | PROT_EXEC) != 0 ||
        mremap(target, bytes, bytes, MREMAP_MAYMOVE | MREMAP_FIXED, reinterpret_cast<void*>(start)) == MAP_FAILED) {
        munmap(target, bytes);
        return {};
    }
    return {.Start = start, .Bytes = bytes};
#else
    (void)address;
    return {};
#endif
}

std::optional<std::string> LargePageSettings(const char* settings, const std::string& systemPolicy) {
    // "always [madvise] never": the word in brackets is the one in force. Large pages given only on request are
    // what the setting asks for; none at all, or an unknown system, leave nothing to ask.
    if (!SystemGivesLargePages(systemPolicy)) return std::nullopt;
    if (settings == nullptr || *settings == '\0') return std::string(LargePages);
    if (std::strstr(settings, "glibc.malloc.hugetlb") != nullptr) return std::nullopt;
    return std::string(settings) + ":" + LargePages;
}

void UseLargePages(char** words) {
#if defined(__GLIBC__)
    if (UnderInspection()) return;
    const char* before = std::getenv(SettingsName);
    const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
    const std::optional<std::string> settings = LargePageSettings(before, SystemPolicy());
    if (!settings || setenv(SettingsName, settings->c_str(), 1) != 0) {
        MoveCodeToLargePages();
        return;
    }
    execv("/proc/self/exe", words);
    // Could not start again: go on with small pages for the heap, and leave the programs that this one starts what it
    // was given.
    if (kept)
        setenv(SettingsName, kept->c_str(), 1);
    else
        unsetenv(SettingsName);
    MoveCodeToLargePages();
#else
    (void)words;
#endif
}

}
