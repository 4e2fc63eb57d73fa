// Code moved onto large pages: the same bytes at the same addresses, in whole large pages, and only code of a file.

#include "platform/base/large_pages.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// 2097152 bytes. A power of two, which the rounding by mask further down depends on.
constexpr std::uintptr_t LargePage = std::uintptr_t{2} << 20;

struct Mapping {
    // High is the first address after the mapping.
    std::uintptr_t Low = 0, High = 0;
    std::string Permissions;
    unsigned long Inode = 0;
    std::string Details;  // its lines in smaps
};

// Scans smaps for the mapping that holds the address and gathers the detail lines below its
// header. Empty if no mapping holds it.
std::optional<Mapping> MappingOf(std::uintptr_t address) {
    std::ifstream smaps("/proc/self/smaps");
    std::optional<Mapping> found;
    for (std::string line; std::getline(smaps, line);) {
        std::istringstream fields(line);
        std::string range, offset, device;
        Mapping mapping;
        fields >> range >> mapping.Permissions >> offset >> device >> mapping.Inode;
        const size_t dash = range.find('-');
        // A header begins with a range such as 7f00-7f10, while a detail line begins with a name
        // and a colon. Details met before the wanted header are dropped.
        if (dash == std::string::npos || range.find(':') != std::string::npos || fields.fail()) {
            if (found) found->Details += line + "\n";
            continue;
        }
        // The next header ends the details of the mapping that was found.
        if (found) break;
        mapping.Low = std::stoull(range.substr(0, dash), nullptr, 16);
        mapping.High = std::stoull(range.substr(dash + 1), nullptr, 16);
        if (address >= mapping.Low && address < mapping.High) found = mapping;
    }
    return found;
}

// The value of a line "Name:   value" of smaps.
std::string FieldOf(const std::string& details, const std::string& name) {
    std::istringstream lines(details);
    for (std::string line; std::getline(lines, line);) {
        // The colon belongs to the comparison, so that a longer name with the same beginning does
        // not match.
        if (!line.starts_with(name + ":")) continue;
        std::istringstream value(line.substr(name.size() + 1));
        std::string word;
        value >> word;
        return word;
    }
    return "";
}

// The kernel puts the policy in force in brackets, as in "always [madvise] never". If the file
// can't be read, policy stays empty and the answer is no.
bool SystemGivesLargePages() {
    std::string policy;
    std::getline(std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"), policy);
    return policy.find("[always]") != std::string::npos || policy.find("[madvise]") != std::string::npos;
}

// Code of a file that is not this program's: a file in memory, of bytes that differ page by page, mapped to run.
struct CodeFile {
    explicit CodeFile(size_t bytes, int protection = PROT_READ | PROT_EXEC) : Bytes(bytes), Content(bytes) {
        // The first term repeats every 256 bytes, so the page number is added: page 0 begins with
        // 0 and page 1 with 1. A page copied to its neighbour's place would show.
        for (size_t at = 0; at < bytes; ++at) Content[at] = static_cast<unsigned char>((at * 131 + at / 4096) & 0xff);
        const int file = memfd_create("code", 0);
        EXPECT_GE(file, 0);
        EXPECT_EQ(write(file, Content.data(), bytes), static_cast<ssize_t>(bytes));
        Start = mmap(nullptr, bytes, protection, MAP_PRIVATE, file, 0);
        // The mapping keeps the memory file alive without the descriptor.
        close(file);
        EXPECT_NE(Start, MAP_FAILED);
    }
    // One call covers the whole range, even when its middle has since become a mapping of its own.
    ~CodeFile() { munmap(Start, Bytes); }
    std::uintptr_t Address(size_t offset) const { return reinterpret_cast<std::uintptr_t>(Start) + offset; }

    size_t Bytes;
    std::vector<unsigned char> Content;
    void* Start = nullptr;
};

TEST(LargePages, CodeMovesInWholeLargePagesAndKeepsItsBytesAtTheirAddresses) {
    const CodeFile code(7 * LargePage / 2);  // three and a half large pages: two or three whole ones
    const Engine::MovedCode moved = Engine::MoveToLargePages(code.Address(code.Bytes / 2));
    // The mapping is only sure to begin on a small page. If it begins a quarter into a large page,
    // two whole ones fit; if it begins half way in, three do.
    ASSERT_GE(moved.Bytes, 2 * LargePage);
    EXPECT_EQ(moved.Start % LargePage, 0u);
    EXPECT_EQ(moved.Bytes % LargePage, 0u);
    EXPECT_GE(moved.Start, code.Address(0));
    EXPECT_LT(moved.Start - code.Address(0), LargePage) << "a whole large page at the start was left";
    EXPECT_LE(moved.Start + moved.Bytes, code.Address(code.Bytes));
    EXPECT_LT(code.Address(code.Bytes) - (moved.Start + moved.Bytes), LargePage) << "a whole one at the end was left";
    // Compares the whole range, so the ends that stayed on the file are checked along with what
    // moved.
    EXPECT_EQ(std::memcmp(code.Start, code.Content.data(), code.Bytes), 0);

    const auto now = MappingOf(moved.Start);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->Low, moved.Start);
    EXPECT_EQ(now->High, moved.Start + moved.Bytes);
    // The moved code must end up readable and runnable but not writable. The fourth letter,
    // private or shared, is left out.
    EXPECT_EQ(now->Permissions.substr(0, 3), "r-x");
    // Memory without a file shows inode 0.
    EXPECT_EQ(now->Inode, 0u);
    if (SystemGivesLargePages()) {
        EXPECT_EQ(FieldOf(now->Details, "THPeligible"), "1") << now->Details;
    }
    // The ends stay on the file, each less than a large page, and what moved is no longer of a file.
    EXPECT_EQ(Engine::MoveToLargePages(moved.Start).Bytes, 0u);
    // If the mapping happened to begin on a large page, this is moved.Start again, and the answer
    // is 0 because that code has already moved.
    EXPECT_EQ(Engine::MoveToLargePages(code.Address(0)).Bytes, 0u);
    EXPECT_EQ(std::memcmp(code.Start, code.Content.data(), code.Bytes), 0);
}

TEST(LargePages, OnlyCodeOfAFileWithAWholeLargePageMoves) {
    // data holds at least two whole large pages wherever it lies, so only the missing right to run
    // can keep it in place.
    const CodeFile small(LargePage + 4096), data(3 * LargePage, PROT_READ);
    // Rounds up to the next large page. With one small page to spare, small holds a whole large
    // page only if it begins on a boundary or one small page before it, so the expected result is
    // worked out from the address.
    const std::uintptr_t firstWhole = (small.Address(0) + LargePage - 1) & ~(LargePage - 1);
    const bool holdsOne = firstWhole + LargePage <= small.Address(small.Bytes);
    EXPECT_EQ(Engine::MoveToLargePages(small.Address(LargePage / 2)).Bytes, holdsOne ? LargePage : 0u);
    EXPECT_EQ(Engine::MoveToLargePages(data.Address(LargePage)).Bytes, 0u);
    // Heap memory is neither of a file nor runnable.
    std::vector<unsigned char> heap(16);
    EXPECT_EQ(Engine::MoveToLargePages(reinterpret_cast<std::uintptr_t>(heap.data())).Bytes, 0u);
    EXPECT_EQ(std::memcmp(small.Start, small.Content.data(), small.Bytes), 0);
}

}
