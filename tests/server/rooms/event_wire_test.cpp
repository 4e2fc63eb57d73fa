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
