/*
 * Decodes values straight from the byte span, with all methods sharing one position that moves
 * forward as bytes are taken. The first byte looks up its kind and header size in a table;
 * TakeHeader checks both before msgpuck decodes the number in the header. Text, binary and
 * extension data are then taken by ReadRaw, which does the bounds check for everything longer than
 * one byte. A wrong kind throws before the position moves, but an integer out of range may throw
 * after its bytes are taken.
 */
#include "platform/base/msgpack/reader.h"

#include <msgpuck.h>

#include <array>

namespace MessagePack {

namespace {

// Indexed by Kind, so the order must match the enum's.
constexpr std::string_view KindNames[] = {"nil",   "a Boolean", "an integer", "a float",     "text",
                                          "bytes", "an array",  "a map",      "an extension"};

// What a first byte begins: the kind of value, and the size of the code with the number or length that follows it,
// which the decoders do not check themselves. One look at a table instead of a switch, since every read starts here.
struct Code {
    uint8_t KindOf;
    uint8_t HeaderSize;
    bool IsSigned;
};

// Outside the values of Kind, so NextKind can tell it apart before it casts.
constexpr uint8_t InvalidKind = 0xff;

constexpr std::array<Code, 256> MakeCodes() {
    std::array<Code, 256> codes{};
    // Both ends of the range are included.
    const auto set = [&](int first, int last, Kind kind, uint8_t headerSize, bool isSigned = false) {
        for (int code = first; code <= last; ++code)
            codes[static_cast<size_t>(code)] = {static_cast<uint8_t>(kind), headerSize, isSigned};
    };
    set(0x00, 0x7f, Kind::Integer, 1);
    set(0x80, 0x8f, Kind::Map, 1);
    set(0x90, 0x9f, Kind::Array, 1);
    set(0xa0, 0xbf, Kind::String, 1);
    set(0xc0, 0xc0, Kind::Nil, 1);
    // The one code the format leaves unused. Without this entry it would keep the zeroes of
    // `codes{}` and pass for nil.
    codes[0xc1] = {InvalidKind, 1, false};
    set(0xc2, 0xc3, Kind::Boolean, 1);
    set(0xc4, 0xc4, Kind::Binary, 2);
    set(0xc5, 0xc5, Kind::Binary, 3);
    set(0xc6, 0xc6, Kind::Binary, 5);
    set(0xc7, 0xc7, Kind::Extension, 2);
    set(0xc8, 0xc8, Kind::Extension, 3);
    set(0xc9, 0xc9, Kind::Extension, 5);
    set(0xca, 0xca, Kind::Float, 5);
    set(0xcb, 0xcb, Kind::Float, 9);
    set(0xcc, 0xcc, Kind::Integer, 2);
    set(0xcd, 0xcd, Kind::Integer, 3);
    set(0xce, 0xce, Kind::Integer, 5);
    set(0xcf, 0xcf, Kind::Integer, 9);
    set(0xd0, 0xd0, Kind::Integer, 2, true);
    set(0xd1, 0xd1, Kind::Integer, 3, true);
    set(0xd2, 0xd2, Kind::Integer, 5, true);
    set(0xd3, 0xd3, Kind::Integer, 9, true);
    set(0xd4, 0xd8, Kind::Extension, 1);
    set(0xd9, 0xd9, Kind::String, 2);
    set(0xda, 0xda, Kind::String, 3);
    set(0xdb, 0xdb, Kind::String, 5);
    set(0xdc, 0xdc, Kind::Array, 3);
    set(0xdd, 0xdd, Kind::Array, 5);
    set(0xde, 0xde, Kind::Map, 3);
    set(0xdf, 0xdf, Kind::Map, 5);
    set(0xe0, 0xff, Kind::Integer, 1, true);
    return codes;
}

// Has an entry for every value of a byte, so a code needs no range check before the lookup.
constexpr std::array<Code, 256> Codes = MakeCodes();

constexpr uint8_t LastPositiveFixInt = 0x7f;
constexpr uint8_t FirstNegativeFixInt = 0xe0;

[[noreturn]] void ThrowTruncated() { throw Error("The MessagePack data ends inside a value"); }
[[noreturn]] void ThrowOverflow() { throw Engine::OverflowError("The MessagePack integer does not fit its type"); }

}

uint8_t Reader::PeekCode() const {
    if (End()) ThrowTruncated();
    return _bytes[_position];
}

Kind Reader::NextKind() const {
    const uint8_t kind = Codes[PeekCode()].KindOf;
    if (kind == InvalidKind) throw Error("The MessagePack data holds an invalid code");
    return static_cast<Kind>(kind);
}

// Compares with what is left instead of adding to the position, so a huge count cannot wrap round.
// The position stays put when this throws.
Bytes Reader::ReadRaw(size_t count) {
    if (count > Remaining().size()) ThrowTruncated();
    _position += count;
    return _bytes.subspan(_position - count, count);
}

// The pointer is to the code itself, not past it, because the msgpuck decoders read the code
// again. For 0xcd, a 16-bit unsigned integer, three bytes are taken: the code and its number.
const char* Reader::TakeHeader(Kind expected) {
    const Code code = Codes[PeekCode()];
    if (code.KindOf != static_cast<uint8_t>(expected)) ThrowUnexpected(expected);
    return reinterpret_cast<const char*>(ReadRaw(code.HeaderSize).data());
}

void Reader::ThrowUnexpected(Kind expected) const {
    // NextKind throws its own error for the unused code, so the index into KindNames stays in
    // range.
    const Kind found = NextKind();
    throw Error("Expected " + std::string(KindNames[static_cast<size_t>(expected)]) + " but found " +
                std::string(KindNames[static_cast<size_t>(found)]));
}

bool Reader::ReadBoolean() {
    const char* header = TakeHeader(Kind::Boolean);
    return mp_decode_bool(&header);
}

uint64_t Reader::ReadUnsigned(uint64_t max) {
    // Most integers on the wire are small, and take a single byte.
    if (const uint8_t code = PeekCode(); code <= LastPositiveFixInt) {
        if (code > max) ThrowOverflow();
        ++_position;
        return code;
    }
    // The signed forms are accepted too, as long as the value is not negative: d0 05 gives 5, and
    // d0 ff, which is -1, overflows.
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

// Three ways in: one-byte negatives, the unsigned forms, and the wider signed forms. Read as an
// int8_t, ff gives -1, while cc c8 is 200 and overflows against a max of 127.
int64_t Reader::ReadSigned(int64_t min, int64_t max) {
    const uint8_t code = PeekCode();
    if (code >= FirstNegativeFixInt) {
        // The byte is its own two's complement value: 0xe0 is -32 and 0xff is -1. Being negative,
        // it needs no check against max.
        const int64_t value = static_cast<int8_t>(code);
        if (value < min) ThrowOverflow();
        ++_position;
        return value;
    }
    // Codes that are not integers come this way as well, and get their error from TakeHeader in
    // ReadUnsigned.
    if (!Codes[code].IsSigned) {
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
    // Anything but an integer is asked for as a float, so text here reports that a float was
    // expected. Integers beyond 2^53 may be rounded in the conversion.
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
    // TakeHeader has already moved past the header, so ReadRaw starts at the text. For a3 61 62 63
    // the header is one byte and the length 3, giving "abc".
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
    // An element takes at least one byte, so a count above the bytes left cannot be met. Throwing
    // here keeps a five-byte header that claims billions of elements from reaching a caller that
    // allocates.
    if (count > Remaining().size() || count > INT32_MAX) ThrowTruncated();
    return static_cast<int>(count);
}

// Moves only past a nil, so on false the caller can read the value as usual. At the end of the
// data it throws instead of returning false.
bool Reader::TryReadNil() {
    if (NextKind() != Kind::Nil) return false;
    ++_position;
    return true;
}

// The outermost value has depth 0, and a value at depth 65 throws. The limit bounds the recursion,
// which would otherwise go as deep as the data asks.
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
            // A key and a value for each entry, counted in 64 bits because twice a 32-bit count
            // can overflow. A count too large for the data ends in a truncation error once the
            // children run out of bytes.
            children = 2 * uint64_t{mp_decode_map(&header)};
            break;
        }
        // Nil, Booleans and numbers are all header.
        default: TakeHeader(kind); break;
    }
    for (; children > 0; --children) SkipNested(depth + 1);
}

void Reader::SkipExtension() {
    constexpr uint8_t firstFixedCode = 0xd4;
    const Bytes header = ReadRaw(Codes[PeekCode()].HeaderSize);
    // The fixed codes hold the length as a power of two: 0xd4 is 1 byte, 0xd6 is 4 and 0xd8 is 16.
    // The others start from 0 and build it from the big-endian bytes after the code, so c8 01 00
    // gives 256.
    size_t length = header[0] >= firstFixedCode ? size_t{1} << (header[0] - firstFixedCode) : 0;
    for (const uint8_t byte : header.subspan(1)) length = length << 8 | byte;
    ReadRaw(1 + length);  // The type byte and the data.
}

}
