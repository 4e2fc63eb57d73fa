#include "server/rooms/event_cache.h"

#include <gtest/gtest.h>

namespace Server {
namespace {

using Online::EventTable;

constexpr uint8_t SnapshotCode = 7, IdKey = 1;

EventTable Table(std::initializer_list<EventTable::Entry> entries) {
    EventTable table;
    for (const auto& [key, value] : entries) table.Set(key, value);
    return table;
}

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// What a joiner would be sent, in order: the owner and the content of each entry.
std::vector<std::pair<int, std::string>> Kept(const EventCache& cache) {
    std::vector<std::pair<int, std::string>> kept;
    for (const auto& [number, entry] : cache.Entries())
        kept.emplace_back(entry.Owner, std::string(entry.Content.begin(), entry.Content.end()));
    return kept;
}

// Each character's snapshot is removed and added again every step, so the cache recycles what it removed.
TEST(EventCache, ReplacementsStepAfterStepKeepOneEntryEachInOrderOfTheirLastChange) {
    EventCache cache;
    for (int step = 0; step < 300; ++step) {
        for (int character = 0; character < 4; ++character) {
            const EventTable id = Table({{IdKey, int32_t{character}}});
            cache.Remove(SnapshotCode, {character + 1}, id);
            const std::string content = std::to_string(character) + ":" + std::to_string(step);
            const EventTable full =
                Table({{IdKey, int32_t{character}}, {EventTable::PayloadKey, std::string_view(content)}});
            cache.Add(SnapshotCode, character + 1, Bytes(content), full);
        }
    }
    EXPECT_EQ(Kept(cache),
              (std::vector<std::pair<int, std::string>>{{1, "0:299"}, {2, "1:299"}, {3, "2:299"}, {4, "3:299"}}));
    EXPECT_EQ(cache.SizeInBytes(), 4 * std::string("0:299").size());
}

TEST(EventCache, RemovalNeedsEveryTermCodeAndOwner) {
    EventCache cache;
    const std::string longText(40, 'n');
    cache.Add(3, 1, Bytes("a"), Table({{1, int32_t{5}}, {2, std::string_view(longText)}}));
    cache.Add(3, 2, Bytes("b"), Table({{1, uint8_t{5}}}));
    cache.Add(4, 1, Bytes("c"), Table({{1, std::string_view("5")}}));
    cache.Add(3, 1, Bytes("d"), {});

    cache.Remove(3, {}, Table({{1, int32_t{5}}, {2, std::string_view("other")}}));
    EXPECT_EQ(Kept(cache).size(), 4u);
    cache.Remove(3, {3}, Table({{1, int32_t{5}}}));
    EXPECT_EQ(Kept(cache).size(), 4u);

    // A byte equals the same integer, but text does not.
    cache.Remove(3, {}, Table({{1, int32_t{5}}}));
    EXPECT_EQ(Kept(cache), (std::vector<std::pair<int, std::string>>{{1, "c"}, {1, "d"}}));

    cache.Add(5, 2, Bytes("e"), Table({{2, std::string_view(longText)}}));
    cache.RemoveOwnedBy(1);
    EXPECT_EQ(Kept(cache), (std::vector<std::pair<int, std::string>>{{2, "e"}}));
    cache.Remove(0, {}, Table({{2, std::string_view(longText)}}));
    EXPECT_TRUE(cache.Entries().empty());
    EXPECT_EQ(cache.SizeInBytes(), 0u);
}

}
}
