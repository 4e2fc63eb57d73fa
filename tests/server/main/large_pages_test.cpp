// The heap in pages of 2 MB: what the C library is told, and that a served program starts itself again so.

#include "platform/base/large_pages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/server/main/served_backend.h"

namespace {

using Engine::LargePageSettings;

TEST(LargePages, SettingsAddToWhatTheProgramWasGiven) {
    const std::string onRequest = "always [madvise] never", always = "[always] madvise never";
    const struct {
        const char* settings;
        std::string policy;
        std::optional<std::string> expected;
    } cases[] = {
        {nullptr, onRequest, "glibc.malloc.hugetlb=1"},
        {"", always, "glibc.malloc.hugetlb=1"},
        {"glibc.malloc.arena_max=2", onRequest, "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
        {"glibc.malloc.hugetlb=0", onRequest, std::nullopt},  // refused by whoever started it
        {"glibc.malloc.hugetlb=1", onRequest, std::nullopt},  // started again already: no second time
        {nullptr, "always madvise [never]", std::nullopt},
        {nullptr, "", std::nullopt},  // a system that cannot say
    };
    for (const auto& [settings, policy, expected] : cases) {
        EXPECT_EQ(LargePageSettings(settings, policy), expected) << (settings ? settings : "none") << ", " << policy;
    }
}

std::optional<std::string> SettingsOf(pid_t process) {
    std::ifstream file("/proc/" + std::to_string(process) + "/environ", std::ios::binary);
    const std::string environment{std::istreambuf_iterator<char>(file), {}};
    for (size_t start = 0; start < environment.size();) {
        const size_t end = std::min(environment.find('\0', start), environment.size());
        const std::string_view entry(environment.data() + start, end - start);
        if (entry.starts_with("GLIBC_TUNABLES=")) return std::string(entry.substr(15));
        start = end + 1;
    }
    return std::nullopt;
}

// Where the system gives no large pages, the program must go on with what it was given.
TEST(LargePages, TheServedProgramRunsWithThemWhereTheSystemGivesThem) {
    std::string policy;
    std::getline(std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"), policy);
    const bool given = policy.find("[always]") != std::string::npos || policy.find("[madvise]") != std::string::npos;
    const char* own = std::getenv("GLIBC_TUNABLES");
    std::optional<std::string> expected = LargePageSettings(own, policy);
    if (!own) {
        ASSERT_EQ(expected, given ? std::optional<std::string>("glibc.malloc.hugetlb=1") : std::nullopt);
    }
#ifdef __SANITIZE_ADDRESS__
    expected.reset();  // The address checker's allocator is not the C library's: the program goes on as it is.
#endif
    if (!expected && own) expected = own;

    const Testing::ServedBackend server;  // It has answered, so it runs: as the same process it was started as.
    EXPECT_EQ(SettingsOf(server.ProcessId()), expected);
}

}
