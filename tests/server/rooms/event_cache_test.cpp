#include "server/rooms/event_cache.h"

#include <gtest/gtest.h>

#include <random>

namespace Server {
namespace {

using Online::EventTable;
using Online::RoomActor;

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
    size_t size = 0;
    for (int step = 0; step < 300; ++step) {
        for (int character = 0; character < 4; ++character) {
            const EventTable id = Table({{IdKey, int32_t{character}}});
            cache.Remove(SnapshotCode, {character + 1}, id, {character + 1, false});
            const std::string content = std::to_string(character) + ":" + std::to_string(step);
            const EventTable full =
                Table({{IdKey, int32_t{character}}, {EventTable::PayloadKey, std::string_view(content)}});
            cache.Add(SnapshotCode, character + 1, character + 1, Bytes(content), full);
        }
        if (step == 100) size = cache.SizeInBytes();
    }
    EXPECT_EQ(Kept(cache),
              (std::vector<std::pair<int, std::string>>{{1, "0:299"}, {2, "1:299"}, {3, "2:299"}, {4, "3:299"}}));
    EXPECT_EQ(cache.SizeInBytes(), size);
    EXPECT_EQ(cache.SentBy(1).Bytes * 4, size);
}

TEST(EventCache, RemovalNeedsEveryTermCodeAndOwner) {
    EventCache cache;
    const std::string longText(40, 'n');
    cache.Add(3, 1, 1, Bytes("a"), Table({{1, int32_t{5}}, {2, std::string_view(longText)}}));
    cache.Add(3, RoomActor, 2, Bytes("b"), Table({{1, uint8_t{5}}}));
    cache.Add(4, 1, 1, Bytes("c"), Table({{1, std::string_view("5")}}));
    cache.Add(3, 1, 1, Bytes("d"), {});

    const EventCache::Changer master{1, true};
    cache.Remove(3, {}, Table({{1, int32_t{5}}, {2, std::string_view("other")}}), master);
    EXPECT_EQ(Kept(cache).size(), 4u);
    cache.Remove(3, {3}, Table({{1, int32_t{5}}}), master);
    EXPECT_EQ(Kept(cache).size(), 4u);

    // A byte equals the same integer, but text does not.
    cache.Remove(3, {}, Table({{1, int32_t{5}}}), master);
    EXPECT_EQ(Kept(cache), (std::vector<std::pair<int, std::string>>{{1, "c"}, {1, "d"}}));

    cache.Add(5, 2, 2, Bytes("e"), Table({{2, std::string_view(longText)}}));
    cache.RemoveOwnedBy(1);
    EXPECT_EQ(Kept(cache), (std::vector<std::pair<int, std::string>>{{2, "e"}}));
    cache.Remove(0, {}, Table({{2, std::string_view(longText)}}), {2, false});
    EXPECT_TRUE(cache.Entries().empty());
    EXPECT_EQ(cache.SizeInBytes(), 0u);
    EXPECT_EQ(cache.SentBy(2).Bytes, 0u);
}

// A term is its key, its value's kind and the value: bytes never equal text of the same bytes, a negative number never
// its digits, and terms of every length, short ones among many as long ones, find their holders.
TEST(EventCache, TermsTellValueKindsAndLengthsApart) {
    EventCache cache;
    const std::string text = "1234";
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    cache.Add(3, 1, 1, Bytes("bytes"), Table({{1, Online::Bytes(bytes)}}));
    cache.Add(3, 1, 1, Bytes("negative"), Table({{1, int32_t{-1234}}}));
    cache.Add(3, 1, 1, Bytes("text"), Table({{1, std::string_view(text)}}));
    const EventCache::Changer sender{1, false};
    cache.Remove(3, {}, Table({{1, int32_t{1234}}}), sender);
    EXPECT_EQ(Kept(cache).size(), 3u);
    cache.Remove(3, {}, Table({{1, std::string_view(text)}}), sender);
    cache.Remove(3, {}, Table({{1, int32_t{-1234}}}), sender);
    EXPECT_EQ(Kept(cache), (std::vector<std::pair<int, std::string>>{{1, "bytes"}}));
    cache.Remove(3, {}, Table({{1, Online::Bytes(bytes)}}), sender);
    EXPECT_TRUE(cache.Entries().empty());

    std::vector<std::string> tags;
    for (size_t length = 0; length < 40; ++length)
        tags.push_back(std::string(length, static_cast<char>('a' + length % 7)));
    for (const std::string& tag : tags) cache.Add(5, 1, 1, Bytes(tag), Table({{2, std::string_view(tag)}}));
    for (size_t each = tags.size(); each-- > 0;) {
        cache.Remove(5, {}, Table({{2, std::string_view(tags[each])}}), sender);
        ASSERT_EQ(Kept(cache).size(), each);
        if (each > 0) {
            EXPECT_EQ(Kept(cache).back().second, tags[each - 1]);
        }
    }
}

// The master keeps the room's record and may change the room's own events; the others only what they sent.
TEST(EventCache, OnlyTheSenderAndForTheRoomsOwnTheMasterChangeAnEntry) {
    EventCache cache;
    const EventTable key = Table({{1, int32_t{5}}});
    cache.Add(3, 2, 2, Bytes("sent by 2, kept for it"), key);
    cache.Add(3, RoomActor, 2, Bytes("sent by 2, kept for the room"), key);
    cache.Add(3, 3, 3, Bytes("sent by 3, kept for it"), key);
    cache.Add(3, RoomActor, 3, Bytes("sent by 3, kept for the room"), key);

    for (const std::vector<int>& owners : {std::vector<int>{}, {2}, {3}, {RoomActor}}) {
        cache.Remove(0, owners, {}, {4, false});
        cache.Remove(3, owners, key, {4, false});
    }
    EXPECT_EQ(Kept(cache).size(), 4u);

    cache.Remove(0, {}, {}, {1, true});
    EXPECT_EQ(Kept(cache),
              (std::vector<std::pair<int, std::string>>{{2, "sent by 2, kept for it"}, {3, "sent by 3, kept for it"}}));
    cache.Add(3, RoomActor, 3, Bytes("sent by 3, kept for the room"), key);
    cache.Remove(3, {}, key, {2, false});
    EXPECT_EQ(Kept(cache), (std::vector<std::pair<int, std::string>>{{3, "sent by 3, kept for it"},
                                                                     {RoomActor, "sent by 3, kept for the room"}}));
}

// A key of every entry is counted with its copies in the index; what removals give back leaves the count.
TEST(EventCache, SizeCountsTheKeysAndAllOfItGoesWithTheEntries) {
    EventCache cache;
    const std::string longText(200, 'k');
    EventTable keys;
    for (uint8_t key = 1; key <= 7; ++key) keys.Set(key, std::string_view(longText));
    cache.Add(3, 1, 1, Bytes("x"), keys);
    EXPECT_GT(cache.SizeInBytes(), 2 * 7 * longText.size());
    EXPECT_LE(cache.SizeInBytes(), EventCache::FootprintOf(7 * (longText.size() + 4)));
    cache.Add(3, RoomActor, 2, Bytes(std::string(5000, 'p')), {});
    EXPECT_GT(cache.SentBy(2).Bytes, 5000u);
    cache.RemoveOwnedBy(1);
    cache.Remove(0, {}, {}, {2, false});
    EXPECT_EQ(cache.SizeInBytes(), 0u);
}

// Terms that removals empty and additions hold again, in every order, against a plain list of what should be kept,
// and what each sender holds.
TEST(EventCache, RemovalsMatchAPlainListThroughTermsEmptiedAndHeldAgain) {
    struct Cached {
        int Code, Owner, Sender, Id;
        std::string Tag, Content;
    };
    std::mt19937 random(7);
    const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    const std::vector<std::string> tags{"", "a", "b"};
    EventCache cache;
    std::vector<Cached> expected;
    for (int step = 0; step < 4000; ++step) {
        const int code = 1 + pick(3), id = pick(4), actor = 1 + pick(3);
        const std::string& tag = tags[pick(3)];
        EventTable table;
        if (id > 0) table.Set(1, int32_t{id});
        if (!tag.empty()) table.Set(2, std::string_view(tag));
        const int choice = pick(10);
        if (choice < 5) {
            const int owner = pick(2) == 0 ? RoomActor : actor;
            const std::string content = std::to_string(step);
            table.Set(EventTable::PayloadKey, std::string_view(content));
            cache.Add(code, owner, actor, Bytes(content), table);
            expected.push_back({code, owner, actor, id, tag, content});
        } else if (choice < 9) {
            const int filterCode = pick(4) == 0 ? 0 : code;
            std::vector<int> owners;
            if (pick(2) == 0) owners.push_back(pick(2) == 0 ? RoomActor : actor);
            const bool isMaster = actor == 1;
            cache.Remove(filterCode, owners, table, {actor, isMaster});
            std::erase_if(expected, [&](const Cached& kept) {
                return (filterCode == 0 || kept.Code == filterCode) &&
                       (owners.empty() || kept.Owner == owners.front()) &&
                       (kept.Sender == actor || (isMaster && kept.Owner == RoomActor)) && (id == 0 || kept.Id == id) &&
                       (tag.empty() || kept.Tag == tag);
            });
        } else if (pick(2) == 0) {
            cache.RemoveOwnedBy(actor);
            std::erase_if(expected, [&](const Cached& kept) { return kept.Owner == actor; });
        } else {
            cache.RemoveSentBy(actor);
            std::erase_if(expected, [&](const Cached& kept) { return kept.Sender == actor; });
        }
        std::vector<std::pair<int, std::string>> model;
        for (const Cached& kept : expected) model.emplace_back(kept.Owner, kept.Content);
        ASSERT_EQ(Kept(cache), model) << "after step " << step;
        const auto sent = [&](int sender) { return std::ranges::count(expected, sender, &Cached::Sender); };
        ASSERT_EQ(cache.SentBy(actor).Events, static_cast<size_t>(sent(actor))) << "after step " << step;
    }
    for (int actor = 1; actor <= 3; ++actor) cache.Remove(0, {}, {}, {actor, true});
    EXPECT_TRUE(cache.Entries().empty());
    EXPECT_EQ(cache.SizeInBytes(), 0u);
}

}
}
