#include <gtest/gtest.h>

#include "platform/online/rooms/wire/messages.h"

namespace Online::Wire {
namespace {

using ByteList = std::vector<uint8_t>;

// The request as its fields spell it, value by value, each with its type before it.
ByteList Spelled(const RaiseEvent& event, const EventContent& content) {
    MessagePack::Buffer buffer;
    Encode(buffer, event);
    MessagePack::Writer writer(buffer);
    if (const auto* text = std::get_if<std::string_view>(&content)) {
        writer.Write(*text);
    } else if (const auto* table = std::get_if<const EventTable*>(&content)) {
        writer.WriteArrayHeader((*table)->Entries().size());
        for (const auto& [key, value] : (*table)->Entries()) {
            writer.WriteAll(key, static_cast<uint8_t>(value.index()));
            std::visit(
                [&](const auto& each) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(each)>, Bytes>) {
                        writer.WriteBinary(each);
                    } else {
                        writer.Write(each);
                    }
                },
                value);
        }
    } else {
        writer.WriteNil();
    }
    return buffer.ToVector();
}

ByteList Appended(const RaiseEvent& event, const EventContent& content) {
    MessagePack::Buffer buffer;
    AppendRaiseEvent(buffer, RaiseEventView{event.EventCode, event.Reliable, event.Options}, content);
    return buffer.ToVector();
}

TEST(RaiseEventWire, IsWhatItsFieldsSpellAndReadsBack) {
    // A replacement of a cached snapshot, as a master sends hundreds a second.
    const ByteList state{1, 2};
    EventTable snapshot;
    snapshot.Set(EventTable::PayloadKey, Bytes(state));
    snapshot.Set(4, std::string_view("1F"));
    snapshot.Set(5, std::string_view("p"));
    snapshot.Set(3, uint8_t{2});
    const RaiseEvent replacement{10, false, {ReceiverGroup::Others, EventCaching::AddToRoomCacheGlobal, {}}};
    EXPECT_EQ(Appended(replacement, &snapshot), (ByteList{9, 10, 0xc2, 0,   5,   0x90, 0x94, 8,    3,   0xc4, 2, 1, 2,
                                                          4, 2,  0xa2, '1', 'F', 5,    2,    0xa1, 'p', 3,    0, 2}));

    const std::string longText(300, 'x');
    const ByteList payload(256, 7);
    EventTable edges;
    edges.Set(200, int32_t{-1});
    edges.Set(1, int32_t{INT32_MIN});
    edges.Set(2, int32_t{INT32_MAX});
    edges.Set(0x7f, uint8_t{255});
    edges.Set(0x80, std::string_view(longText).substr(0, 32));
    edges.Set(9, std::string_view(longText));
    edges.Set(10, Bytes(payload));
    edges.Set(11, Bytes(payload).first(255));
    edges.Set(12, Bytes());
    const EventTable empty;
    const std::vector<std::pair<RaiseEvent, EventContent>> cases = {
        {replacement, &snapshot},
        {{199, true, {ReceiverGroup::MasterClient, EventCaching::RemoveFromRoomCache, {0, -1, 127, 128, 70000}}},
         &edges},
        {{0, true, {ReceiverGroup::All, EventCaching::DoNotCache, std::vector<int>(16, -40000)}}, &empty},
        {{1, true, {}}, std::string_view(longText)},
        {{2, false, {}}, std::string_view()},
        {{3, true, {}}, EventContent()},
    };
    for (const auto& [event, content] : cases) {
        const ByteList bytes = Appended(event, content);
        EXPECT_EQ(bytes, Spelled(event, content)) << int{event.EventCode};

        MessagePack::Reader reader(bytes);
        ASSERT_EQ(reader.Read<Request>(), Request::RaiseEvent);
        const auto read = Decode<RaiseEvent>(reader);
        EXPECT_EQ(read.EventCode, event.EventCode);
        EXPECT_EQ(read.Options.TargetActors, event.Options.TargetActors);
        EventTable table;
        const EventContent readContent = ReadContent(reader.Remaining(), table);
        EXPECT_EQ(readContent.index(), content.index());
        if (const auto* text = std::get_if<std::string_view>(&content)) {
            EXPECT_EQ(std::get<std::string_view>(readContent), *text);
        }
        if (const auto* written = std::get_if<const EventTable*>(&content)) {
            ASSERT_EQ(table.Entries().size(), (*written)->Entries().size());
            for (const auto& [key, value] : (*written)->Entries()) {
                const EventValue* found = table.Find(key);
                ASSERT_TRUE(found);
                ASSERT_EQ(found->index(), value.index());
                if (const auto* data = std::get_if<Bytes>(&value)) {
                    EXPECT_TRUE(std::ranges::equal(std::get<Bytes>(*found), *data));
                } else if (const auto* text = std::get_if<std::string_view>(&value)) {
                    EXPECT_EQ(std::get<std::string_view>(*found), *text);
                } else if (const auto* number = std::get_if<int32_t>(&value)) {
                    EXPECT_EQ(std::get<int32_t>(*found), *number);
                } else {
                    EXPECT_EQ(std::get<uint8_t>(*found), std::get<uint8_t>(value));
                }
            }
        }
    }
}

// What a table of the entries reads as, for comparison: its keys, each with its type and its value as text.
std::vector<std::string> Read(const ByteList& bytes) {
    EventTable table;
    const EventContent content = ReadContent(bytes, table);
    EXPECT_EQ(std::get<const EventTable*>(content), &table);
    std::vector<std::string> entries;
    for (const auto& [key, value] : table.Entries()) {
        std::string text = std::to_string(key) + ":" + std::to_string(value.index()) + ":";
        std::visit(
            [&](const auto& each) {
                using T = std::decay_t<decltype(each)>;
                if constexpr (std::is_same_v<T, Bytes> || std::is_same_v<T, std::string_view>) {
                    text.append(each.begin(), each.end());
                } else {
                    text += std::to_string(each);
                }
            },
            value);
        entries.push_back(text);
    }
    return entries;
}

TEST(EventContentWire, ReadsEveryFormOfAValueAlikeAndThrowsOnWhatIsCutOrWrong) {
    // Each value in the form that the writer gives it, then the same in forms that other writers may give.
    const ByteList written{0x95, 1,    0,    0xcc, 200, 2,    1,   0xd1, 0xfc, 0x18, 3,    1, 0xce, 0x7f,
                           0xff, 0xff, 0xff, 4,    2,   0xa2, 'a', 'b',  8,    3,    0xc4, 1, 'z'};
    const std::vector<std::string> entries{"1:0:200", "2:1:-1000", "3:1:2147483647", "4:2:ab", "8:3:z"};
    EXPECT_EQ(Read(written), entries);
    const ByteList otherForms{0xdc, 0,    5,    0xcc, 1,    0,    0xcd, 0, 200,  2,    1, 0xd3, 0xff,
                              0xff, 0xff, 0xff, 0xff, 0xff, 0xfc, 0x18, 3, 1,    0xcf, 0, 0,    0,
                              0,    0x7f, 0xff, 0xff, 0xff, 4,    0xcc, 2, 0xdb, 0,    0, 0,    2,
                              'a',  'b',  8,    3,    0xc6, 0,    0,    0, 1,    'z'};
    EXPECT_EQ(Read(otherForms), entries);
    // A key given twice keeps its last value.
    EXPECT_EQ(Read({0x92, 1, 0, 5, 1, 1, 0xff}), (std::vector<std::string>{"1:1:-1"}));

    for (size_t length = 0; length < written.size(); ++length) {
        EventTable table;
        EXPECT_THROW(ReadContent(Bytes(written).first(length), table), Engine::InvalidDataError) << length;
    }
    EventTable table;
    for (const ByteList& wrong : std::vector<ByteList>{{0x91, 1, 4, 0},                    // no such type
                                                       {0x91, 1, 1, 0xce, 0x80, 0, 0, 0},  // over an integer's range
                                                       {0x91, 1, 0, 0xcd, 1, 0},           // over a byte's
                                                       {0x91, 1, 2, 0xc4, 1, 'a'},         // bytes for text
                                                       {0x91, 1, 0, 1, 0},  // something after the content
                                                       {0x90, 0xc0}}) {
        EXPECT_THROW(ReadContent(wrong, table), Engine::Error);
    }
}

TEST(RaiseEventWire, OverTheLimitsThrowsAndLeavesWhatWasWrittenBefore) {
    const ByteList tooLarge(MaxPayloadSize + 1, 0);
    EventTable oversized;
    oversized.Set(1, Bytes(tooLarge));
    EventTable crowded;
    for (uint8_t key = 0; key <= MaxTableSize; ++key) crowded.Set(key, key);
    const RaiseEventOptions manyActors{ReceiverGroup::All, EventCaching::DoNotCache, std::vector<int>(MaxListSize + 1)};
    const RaiseEventOptions plain;
    const EventTable empty;
    for (const auto& [options, content] : std::vector<std::pair<const RaiseEventOptions*, const EventTable*>>{
             {&plain, &oversized}, {&plain, &crowded}, {&manyActors, &empty}}) {
        MessagePack::Buffer buffer;
        MessagePack::Writer(buffer).Write(42);
        EXPECT_THROW(AppendRaiseEvent(buffer, RaiseEventView{1, true, *options}, content), Engine::InvalidDataError);
        EXPECT_EQ(buffer.ToVector(), ByteList{42});
    }
}

}
}
