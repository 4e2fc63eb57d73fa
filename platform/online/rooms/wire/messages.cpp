/*
 * Turns event contents into MessagePack and back. Writing goes in two passes: MostBytesOf finds an
 * upper bound and checks limits, then a SpanWriter given that much room is filled and finished. A
 * table becomes an array header followed by a key, a type and a value for each entry. ReadContent
 * first tries WrittenTable, which knows the common short forms, and starts over with the general
 * reader for anything else. The writing functions, both readers and the size bounds must therefore
 * agree on one layout.
 */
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
    // The variant's index is the type sent on the wire, so the order of EventValue's alternatives
    // must match ValueType. Reordering them would change the protocol.
    switch (static_cast<ValueType>(value.index())) {
        // Values up to 127 take one byte; 200 takes two, 0xcc and 0xc8.
        case ValueType::Byte: return 2;
        case ValueType::Integer: return MostHeaderBytes;
        case ValueType::Text: return MostHeaderBytes + std::get<std::string_view>(value).size();
        case ValueType::Binary: return MostHeaderBytes + Checked(std::get<Bytes>(value).size(), MaxPayloadSize);
    }
    return 0;
}

size_t MostBytesOf(const EventContent& content) {
    // Content that is neither text nor table is written as nil, a single byte. A table with two
    // byte values is given MostHeaderBytes + 3 * 2 + 2 * 2, though with small keys and values it
    // fills just 7 bytes.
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
    // The header counts entries, not MessagePack items: a 2 here is followed by six items. A
    // generic MessagePack reader would take it for a shorter array, so reading has to know this
    // layout.
    writer.WriteArrayHeader((*table)->Entries().size());
    for (const auto& [key, value] : (*table)->Entries()) WriteEntry(writer, key, value);
}

// Reads a table in the forms that AppendContent writes for a table of up to 15 entries, byte by byte: nearly every
// event is one, and a general read asks for each value's code several times over. False where it meets any other
// form, well-formed or not, which is then read from the start by the general reading, and so judged as by it.
class WrittenTable {
public:
    explicit WrittenTable(Bytes bytes) : _at(bytes.data()), _end(bytes.data() + bytes.size()) {}

    // On false the table may already hold some entries, and the caller has to clear it.
    bool ReadInto(EventTable& table) {
        constexpr uint8_t FixArray = 0x90, FixArrayMask = 0xf0;
        // The low four bits hold the count: 0x92 is a table of two entries.
        if (_at == _end || (*_at & FixArrayMask) != FixArray) return false;
        for (size_t left = *_at++ & 0x0f; left > 0; --left) {
            // A key of one byte, its type, and the code of its value.
            if (!Has(3) || _at[0] > LastFixInt) return false;
            const uint8_t key = _at[0];
            const auto type = static_cast<ValueType>(_at[1]);
            const uint8_t code = _at[2];
            _at += 3;
            EventValue value;
            if (!ReadValue(type, code, value)) return false;
            table.Set(key, value);
        }
        // Bytes left over mean false as well; the general reading then reports them as an error.
        return _at == _end;
    }

private:
    static constexpr uint8_t LastFixInt = 0x7f;

    // Compares with what is left instead of moving the pointer, so a large length cannot form an
    // address past the end.
    bool Has(size_t count) const { return static_cast<size_t>(_end - _at) >= count; }

    // The next `count` bytes, as a big-endian number.
    uint32_t Take(size_t count) {
        // The caller must have checked Has(count), and four bytes are the most that fit. The bytes
        // 01 2c give 1 * 256 + 44 = 300.
        uint32_t number = 0;
        for (size_t byte = 0; byte < count; ++byte) number = number << 8 | *_at++;
        return number;
    }

    bool ReadValue(ValueType type, uint8_t code, EventValue& value) {
        switch (type) {
            case ValueType::Byte: return ReadByte(code, value);
            case ValueType::Integer: return ReadInteger(code, value);
            case ValueType::Text: return ReadText(code, value);
            case ValueType::Binary: return ReadBinary(code, value);
        }
        // Any byte can be cast to ValueType, so an unknown type ends up here. The general reading
        // then throws for it.
        return false;
    }

    bool ReadByte(uint8_t code, EventValue& value) {
        if (code <= LastFixInt) {
            value = code;
        } else if (code == 0xcc && Has(1)) {
            value = static_cast<uint8_t>(Take(1));
        } else {
            return false;
        }
        return true;
    }

    bool ReadInteger(uint8_t code, EventValue& value) {
        constexpr uint8_t FirstNegativeFixInt = 0xe0;
        int32_t number = 0;
        if (code <= LastFixInt) {
            number = code;
        } else if (code >= FirstNegativeFixInt) {
            // The signed cast gives the value: 0xff is -1 and 0xe0 is -32.
            number = static_cast<int8_t>(code);
        } else if (code == 0xcc && Has(1)) {
            number = static_cast<int32_t>(Take(1));
        } else if (code == 0xcd && Has(2)) {
            number = static_cast<int32_t>(Take(2));
        } else if (code == 0xce && Has(4) && _at[0] <= 0x7f) {
            // The test of the first byte leaves out numbers above the int32 range. The bytes 00 01
            // 11 70 give 70000.
            number = static_cast<int32_t>(Take(4));
        } else if (code == 0xd0 && Has(1)) {
            number = static_cast<int8_t>(Take(1));
        } else if (code == 0xd1 && Has(2)) {
            // The cast to 16 bits brings in the sign: ff 00 is -256, where the plain number would
            // be 65280.
            number = static_cast<int16_t>(Take(2));
        } else if (code == 0xd2 && Has(4)) {
            number = static_cast<int32_t>(Take(4));
        } else {
            return false;
        }
        value = number;
        return true;
    }

    bool ReadText(uint8_t code, EventValue& value) {
        constexpr uint8_t FixStr = 0xa0, FixStrMask = 0xe0;
        // Lengths up to 31 sit in the code itself, so 0xa5 announces 5 bytes; up to 255 they
        // follow 0xd9 in one byte. Longer texts are left to the general reading.
        size_t length = 0;
        if ((code & FixStrMask) == FixStr) {
            length = code & 0x1f;
        } else if (code == 0xd9 && Has(1)) {
            length = Take(1);
        } else {
            return false;
        }
        if (!Has(length)) return false;
        // A view, not a copy: the received bytes must outlive the table.
        value = std::string_view(reinterpret_cast<const char*>(_at), length);
        _at += length;
        return true;
    }

    bool ReadBinary(uint8_t code, EventValue& value) {
        size_t length = 0;
        // Here the length follows in one or two bytes, so this way covers binaries of up to 65535
        // bytes.
        if (code == 0xc4 && Has(1)) {
            length = Take(1);
        } else if (code == 0xc5 && Has(2)) {
            length = Take(2);
        } else {
            return false;
        }
        if (!Has(length)) return false;
        value = Bytes(_at, length);
        _at += length;
        return true;
    }

    const uint8_t* _at;
    const uint8_t* _end;
};

EventValue ReadValue(MessagePack::Reader& reader) {
    switch (reader.Read<ValueType>()) {
        case ValueType::Byte: return reader.ReadByte();
        case ValueType::Integer: return reader.ReadInt32();
        case ValueType::Text: return reader.ReadString();
        case ValueType::Binary: return reader.ReadBinary();
    }
    // Reached for a type byte outside the enum, since each case above returns.
    throw Engine::InvalidDataError("An event holds a value of an unknown type");
}

}

void ThrowOverLimit(size_t size, size_t limit) {
    throw Engine::InvalidDataError("A size of " + std::to_string(size) + " is over the room protocol's limit of " +
                                   std::to_string(limit));
}

void AppendContent(MessagePack::IBufferWriter& buffer, const EventContent& content) {
    // The bound is computed before the writer exists, so a content over a limit checked there
    // throws with nothing written.
    MessagePack::SpanWriter writer(buffer, MostBytesOf(content));
    WriteContent(writer, content);
    writer.Finish();
}

void AppendRaiseEvent(MessagePack::IBufferWriter& buffer, const RaiseEventView& event, const EventContent& content) {
    // The code, the event's code, whether it is reliable, its receivers and its caching, then the target actors.
    const std::vector<int>& actors = event.Options.TargetActors;
    // Five values of up to two bytes each, then the list's header and its actors at
    // MostHeaderBytes apiece. Three actors make 10 + 4 * MostHeaderBytes.
    const size_t headerBytes = 5 * 2 + MostHeaderBytes * (1 + Checked(actors.size(), MaxListSize));
    MessagePack::SpanWriter writer(buffer, headerBytes + MostBytesOf(content));
    // These writes fix the order of the fields on the wire. The content comes last and has no
    // length of its own, so it runs to the end of the request.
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
    // The caller's table is reused for each event. A result that is a table points to it, and
    // holds until the next call with the same table.
    table.Clear();
    if (WrittenTable(bytes).ReadInto(table)) return &table;
    // Drops the entries that the quick attempt stored before it gave up.
    table.Clear();
    MessagePack::Reader reader(bytes);
    EventContent content;
    if (reader.NextKind() == MessagePack::Kind::String) {
        content = reader.ReadString();
    } else if (!reader.TryReadNil()) {
        // The count comes from the sender, so it is checked against the limit before any entry is
        // read.
        for (size_t left = Checked(static_cast<size_t>(reader.ReadArrayHeader()), MaxTableSize); left > 0; --left) {
            const uint8_t key = reader.ReadByte();
            table.Set(key, ReadValue(reader));
        }
        content = &table;
    }
    // Content must fill the bytes exactly, whether it is nil, text or table.
    if (!reader.End()) throw Engine::InvalidDataError("An event goes on after its content");
    return content;
}

}
