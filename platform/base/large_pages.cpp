#include "platform/base/large_pages.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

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

}

std::optional<std::string> LargePageSettings(const char* settings, const std::string& systemPolicy) {
    // "always [madvise] never": the word in brackets is the one in force. Large pages given only on request are
    // what the setting asks for; none at all, or an unknown system, leave nothing to ask.
    if (systemPolicy.find("[always]") == std::string::npos && systemPolicy.find("[madvise]") == std::string::npos)
        return std::nullopt;
    if (settings == nullptr || *settings == '\0') return std::string(LargePages);
    if (std::strstr(settings, "glibc.malloc.hugetlb") != nullptr) return std::nullopt;
    return std::string(settings) + ":" + LargePages;
}

void UseLargePagesForTheHeap(char** words) {
#if defined(__GLIBC__)
    if (UnderInspection()) return;
    const char* before = std::getenv(SettingsName);
    const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
    const std::optional<std::string> settings = LargePageSettings(before, SystemPolicy());
    if (!settings || setenv(SettingsName, settings->c_str(), 1) != 0) return;
    execv("/proc/self/exe", words);
    // Could not start again: go on with small pages, and leave the programs that this one starts what it was given.
    if (kept)
        setenv(SettingsName, kept->c_str(), 1);
    else
        unsetenv(SettingsName);
#else
    (void)words;
#endif
}

}
