#include "platform/base/msgpack/reader.h"

#include <msgpuck.h>

namespace MessagePack {

namespace {

constexpr std::string_view KindNames[] = {"nil",   "a Boolean", "an integer", "a float",     "text",
                                          "bytes", "an array",  "a map",      "an extension"};

constexpr uint8_t UnusedCode = 0xc1;

// The size of the code and of the number or length that follows it. The decoders do not check it themselves.
size_t HeaderSize(uint8_t code) {
    switch (code) {
        case 0xc4:
        case 0xc7:
        case 0xcc:
        case 0xd0:
        case 0xd9: return 2;
        case 0xc5:
        case 0xc8:
        case 0xcd:
        case 0xd1:
        case 0xda:
        case 0xdc:
        case 0xde: return 3;
        case 0xc6:
        case 0xc9:
        case 0xca:
        case 0xce:
        case 0xd2:
        case 0xdb:
        case 0xdd:
        case 0xdf: return 5;
        case 0xcb:
        case 0xcf:
        case 0xd3: return 9;
        default: return 1;
    }
}

[[noreturn]] void ThrowTruncated() { throw Error("The MessagePack data ends inside a value"); }
[[noreturn]] void ThrowOverflow() { throw Engine::OverflowError("The MessagePack integer does not fit its type"); }

}

uint8_t Reader::PeekCode() const {
    if (End()) ThrowTruncated();
    return _bytes[_position];
}

Kind Reader::NextKind() const {
    if (PeekCode() == UnusedCode) throw Error("The MessagePack data holds an invalid code");
    switch (mp_typeof(static_cast<char>(PeekCode()))) {
        case MP_NIL: return Kind::Nil;
        case MP_BOOL: return Kind::Boolean;
        case MP_UINT:
        case MP_INT: return Kind::Integer;
        case MP_FLOAT:
        case MP_DOUBLE: return Kind::Float;
        case MP_STR: return Kind::String;
        case MP_BIN: return Kind::Binary;
        case MP_ARRAY: return Kind::Array;
        case MP_MAP: return Kind::Map;
        default: return Kind::Extension;
    }
}

Bytes Reader::ReadRaw(size_t count) {
    if (count > Remaining().size()) ThrowTruncated();
    _position += count;
    return _bytes.subspan(_position - count, count);
}

const char* Reader::TakeHeader(Kind expected) {
    if (const Kind found = NextKind(); found != expected) {
        throw Error("Expected " + std::string(KindNames[static_cast<size_t>(expected)]) + " but found " +
                    std::string(KindNames[static_cast<size_t>(found)]));
    }
    return reinterpret_cast<const char*>(ReadRaw(HeaderSize(PeekCode())).data());
}

bool Reader::ReadBoolean() {
    const char* header = TakeHeader(Kind::Boolean);
    return mp_decode_bool(&header);
}

uint64_t Reader::ReadUnsigned(uint64_t max) {
    const char* header = TakeHeader(Kind::Integer);
    uint64_t value = 0;
    if (mp_typeof(*header) == MP_UINT) {
        value = mp_decode_uint(&header);
    } else {
        const int64_t signedValue = mp_decode_int(&header);
        if (signedValue < 0) ThrowOverflow();
        value = static_cast<uint64_t>(signedValue);
    }
    if (value > max) ThrowOverflow();
    return value;
}

int64_t Reader::ReadSigned(int64_t min, int64_t max) {
    if (mp_typeof(static_cast<char>(PeekCode())) != MP_INT) {
        return static_cast<int64_t>(ReadUnsigned(static_cast<uint64_t>(max)));
    }
    const char* header = TakeHeader(Kind::Integer);
    const int64_t value = mp_decode_int(&header);
    if (value < min || value > max) ThrowOverflow();
    return value;
}

float Reader::ReadSingle() {
    // Not by way of a double, which would change the bits of some NaNs.
    if (mp_typeof(static_cast<char>(PeekCode())) != MP_FLOAT) return static_cast<float>(ReadDouble());
    const char* header = TakeHeader(Kind::Float);
    return mp_decode_float(&header);
}

double Reader::ReadDouble() {
    const char* header = TakeHeader(NextKind() == Kind::Integer ? Kind::Integer : Kind::Float);
    switch (mp_typeof(*header)) {
        case MP_UINT: return static_cast<double>(mp_decode_uint(&header));
        case MP_INT: return static_cast<double>(mp_decode_int(&header));
        case MP_FLOAT: return mp_decode_float(&header);
        default: return mp_decode_double(&header);
    }
}

std::string_view Reader::ReadString() {
    const char* header = TakeHeader(Kind::String);
    const Bytes text = ReadRaw(mp_decode_strl(&header));
    return {reinterpret_cast<const char*>(text.data()), text.size()};
}

Bytes Reader::ReadBinary() {
    const char* header = TakeHeader(Kind::Binary);
    return ReadRaw(mp_decode_binl(&header));
}

int Reader::ReadArrayHeader() {
    const char* header = TakeHeader(Kind::Array);
    const uint32_t count = mp_decode_array(&header);
    if (count > Remaining().size() || count > INT32_MAX) ThrowTruncated();
    return static_cast<int>(count);
}

bool Reader::TryReadNil() {
    if (NextKind() != Kind::Nil) return false;
    ++_position;
    return true;
}

void Reader::SkipNested(int depth) {
    if (depth > MaxDepth) throw Error("The MessagePack data is nested too deeply");
    uint64_t children = 0;
    switch (const Kind kind = NextKind()) {
        case Kind::String: ReadString(); break;
        case Kind::Binary: ReadBinary(); break;
        case Kind::Extension: SkipExtension(); break;
        case Kind::Array: children = static_cast<uint64_t>(ReadArrayHeader()); break;
        case Kind::Map: {
            const char* header = TakeHeader(kind);
            children = 2 * uint64_t{mp_decode_map(&header)};
            break;
        }
        default: TakeHeader(kind); break;
    }
    for (; children > 0; --children) SkipNested(depth + 1);
}

void Reader::SkipExtension() {
    constexpr uint8_t firstFixedCode = 0xd4;
    const Bytes header = ReadRaw(HeaderSize(PeekCode()));
    size_t length = header[0] >= firstFixedCode ? size_t{1} << (header[0] - firstFixedCode) : 0;
    for (const uint8_t byte : header.subspan(1)) length = length << 8 | byte;
    ReadRaw(1 + length);  // The type byte and the data.
}

}
