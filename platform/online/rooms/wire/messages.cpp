#include "platform/online/rooms/wire/messages.h"

namespace Online::Wire {

namespace {

// Sent before each value of a table, since MessagePack itself does not tell a byte from a small integer.
enum class ValueType : uint8_t { Byte, Integer, Text, Binary };

// The key and the type, in one write when both are a byte of their own, as they are in every table sent.
void WriteKeyAndType(MessagePack::Writer writer, uint8_t key, ValueType type) {
    constexpr uint8_t LastPositiveFixInt = 0x7f;
    if (key > LastPositiveFixInt) return writer.WriteAll(key, type);
    const uint8_t both[] = {key, static_cast<uint8_t>(type)};
    writer.WriteRaw(both);
}

void WriteEntry(MessagePack::Writer writer, uint8_t key, const EventValue& value) {
    const auto type = static_cast<ValueType>(value.index());
    WriteKeyAndType(writer, key, type);
    switch (type) {
        case ValueType::Byte: return writer.Write(std::get<uint8_t>(value));
        case ValueType::Integer: return writer.Write(std::get<int32_t>(value));
        case ValueType::Text: return writer.Write(std::get<std::string_view>(value));
        case ValueType::Binary:
            Checked(std::get<Bytes>(value).size(), MaxPayloadSize);
            return writer.WriteBinary(std::get<Bytes>(value));
    }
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

void WriteContent(MessagePack::Writer writer, const EventContent& content) {
    if (const auto* text = std::get_if<std::string_view>(&content)) return writer.Write(*text);
    const auto* table = std::get_if<const EventTable*>(&content);
    if (!table) return writer.WriteNil();

    writer.WriteArrayHeader(Checked((*table)->Entries().size(), MaxTableSize));
    for (const auto& [key, value] : (*table)->Entries()) WriteEntry(writer, key, value);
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
