#include "platform/online/rooms/wire/messages.h"

namespace Online::Wire {

namespace {

// Sent before each value of a table, since MessagePack itself does not tell a byte from a small integer.
enum class ValueType : uint8_t { Byte, Integer, Text, Binary };

constexpr size_t MostHeaderBytes = MessagePack::SpanWriter::MostHeaderBytes;
// A key, and the type after it.
constexpr size_t MostKeyBytes = 2 + 1;

// What the value takes at most, checked against the protocol's limits as writing it would check them.
size_t MostBytesOf(const EventValue& value) {
    switch (static_cast<ValueType>(value.index())) {
        case ValueType::Byte: return 2;
        case ValueType::Integer: return MostHeaderBytes;
        case ValueType::Text: return MostHeaderBytes + std::get<std::string_view>(value).size();
        case ValueType::Binary: return MostHeaderBytes + Checked(std::get<Bytes>(value).size(), MaxPayloadSize);
    }
    return 0;
}

size_t MostBytesOf(const EventContent& content) {
    if (const auto* text = std::get_if<std::string_view>(&content)) return MostHeaderBytes + text->size();
    const auto* table = std::get_if<const EventTable*>(&content);
    if (!table) return 1;
    size_t bytes = MostHeaderBytes + MostKeyBytes * Checked((*table)->Entries().size(), MaxTableSize);
    for (const auto& [key, value] : (*table)->Entries()) bytes += MostBytesOf(value);
    return bytes;
}

void WriteEntry(MessagePack::SpanWriter& writer, uint8_t key, const EventValue& value) {
    const auto type = static_cast<ValueType>(value.index());
    writer.WriteUnsigned(key);
    writer.WriteUnsigned(static_cast<uint8_t>(type));
    switch (type) {
        case ValueType::Byte: return writer.WriteUnsigned(std::get<uint8_t>(value));
        case ValueType::Integer: return writer.WriteSigned(std::get<int32_t>(value));
        case ValueType::Text: return writer.WriteString(std::get<std::string_view>(value));
        case ValueType::Binary: return writer.WriteBinary(std::get<Bytes>(value));
    }
}

void WriteContent(MessagePack::SpanWriter& writer, const EventContent& content) {
    if (const auto* text = std::get_if<std::string_view>(&content)) return writer.WriteString(*text);
    const auto* table = std::get_if<const EventTable*>(&content);
    if (!table) return writer.WriteNil();
    writer.WriteArrayHeader((*table)->Entries().size());
    for (const auto& [key, value] : (*table)->Entries()) WriteEntry(writer, key, value);
}

EventValue ReadValue(MessagePack::Reader& reader) {
    switch (reader.Read<ValueType>()) {
        case ValueType::Byte: return reader.ReadByte();
        case ValueType::Integer: return reader.ReadInt32();
        case ValueType::Text: return reader.ReadString();
        case ValueType::Binary: return reader.ReadBinary();
    }
    throw Engine::InvalidDataError("An event holds a value of an unknown type");
}

}

void ThrowOverLimit(size_t size, size_t limit) {
    throw Engine::InvalidDataError("A size of " + std::to_string(size) + " is over the room protocol's limit of " +
                                   std::to_string(limit));
}

void AppendContent(MessagePack::IBufferWriter& buffer, const EventContent& content) {
    MessagePack::SpanWriter writer(buffer, MostBytesOf(content));
    WriteContent(writer, content);
    writer.Finish();
}

void AppendRaiseEvent(MessagePack::IBufferWriter& buffer, const RaiseEventView& event, const EventContent& content) {
    // The code, the event's code, whether it is reliable, its receivers and its caching, then the target actors.
    const std::vector<int>& actors = event.Options.TargetActors;
    const size_t headerBytes = 5 * 2 + MostHeaderBytes * (1 + Checked(actors.size(), MaxListSize));
    MessagePack::SpanWriter writer(buffer, headerBytes + MostBytesOf(content));
    writer.WriteUnsigned(static_cast<uint8_t>(RaiseEventView::Code));
    writer.WriteUnsigned(event.EventCode);
    writer.WriteBoolean(event.Reliable);
    writer.WriteUnsigned(static_cast<uint8_t>(event.Options.Receivers));
    writer.WriteUnsigned(static_cast<uint8_t>(event.Options.Caching));
    writer.WriteArrayHeader(actors.size());
    for (const int actor : actors) writer.WriteSigned(actor);
    WriteContent(writer, content);
    writer.Finish();
}

EventContent ReadContent(Bytes bytes, EventTable& table) {
    MessagePack::Reader reader(bytes);
    EventContent content;
    table.Clear();
    if (reader.NextKind() == MessagePack::Kind::String) {
        content = reader.ReadString();
    } else if (!reader.TryReadNil()) {
        for (size_t left = Checked(static_cast<size_t>(reader.ReadArrayHeader()), MaxTableSize); left > 0; --left) {
            const uint8_t key = reader.ReadByte();
            table.Set(key, ReadValue(reader));
        }
        content = &table;
    }
    if (!reader.End()) throw Engine::InvalidDataError("An event goes on after its content");
    return content;
}

}
