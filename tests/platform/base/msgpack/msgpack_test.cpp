/*
 * Pins the MessagePack encoding from both ends: the exact bytes a value becomes, and what a reader
 * makes of given bytes, including those it must refuse. Writers append to a Buffer whose written
 * bytes are then compared or handed to a Reader, which moves forward through them. Two kinds of
 * failure are kept apart: Error for malformed, cut or wrongly typed input, and
 * Engine::OverflowError for an integer that the requested type cannot hold.
 */
#include <gtest/gtest.h>

#include "platform/base/msgpack/vectors.h"

namespace MessagePack {
namespace {

using ByteList = std::vector<uint8_t>;

template <class T>
void ExpectWireForm(const T& value, const ByteList& bytes) {
    Buffer buffer;
    Writer(buffer).Write(value);
    EXPECT_EQ(buffer.ToVector(), bytes);
    EXPECT_TRUE(Reader(bytes).Read<T>() == value);

    // Each proper prefix, the empty one included, must throw both when read and when skipped. For
    // 300 these are {}, {0xcd} and {0xcd, 0x01}.
    for (size_t length = 0; length < bytes.size(); ++length) {
        const ByteList cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
        EXPECT_THROW(Reader(cut).Read<T>(), Error);
        EXPECT_THROW(Reader(cut).Skip(), Error);
    }
}

// The writer picks the shortest integer form: 127 is its own byte, 128 needs the 0xcc prefix, and
// -129 is one past int8, so it takes 16 bits (0xff7f). Floats keep their width: 1.0f takes five
// bytes and 1.0 nine.
TEST(MessagePackValues, HaveFixedFormsAndEveryTruncationThrows) {
    ExpectWireForm(127, {0x7f});
    ExpectWireForm(128, {0xcc, 0x80});
    ExpectWireForm(300, {0xcd, 0x01, 0x2c});
    ExpectWireForm(-32, {0xe0});
    ExpectWireForm(-129, {0xd1, 0xff, 0x7f});
    ExpectWireForm(0xe0080200u, {0xce, 0xe0, 0x08, 0x02, 0x00});
    ExpectWireForm(true, {0xc3});
    ExpectWireForm(1.0f, {0xca, 0x3f, 0x80, 0x00, 0x00});
    ExpectWireForm(1.0, {0xcb, 0x3f, 0xf0, 0, 0, 0, 0, 0, 0});
    ExpectWireForm(std::string("ab"), {0xa2, 'a', 'b'});
    ExpectWireForm(glm::vec3(1, 0, 2), {0x93, 0xca, 0x3f, 0x80, 0, 0, 0xca, 0, 0, 0, 0, 0xca, 0x40, 0, 0, 0});
}

// The value decides, not the width it was sent in: 5 in a 32-bit form still reads as a byte, while
// 256 (0xcd, 1, 0) does not. An integer may be read as a float, but a float is never read as an
// integer, even 0.0f.
TEST(MessagePackReader, AcceptsAnyFormThatFits) {
    EXPECT_EQ(Reader(ByteList{0xd2, 0, 0, 0, 5}).ReadByte(), 5);
    EXPECT_EQ(Reader(ByteList{0xfe}).ReadSingle(), -2.0f);
    EXPECT_THROW(Reader(ByteList{0xcd, 1, 0}).ReadByte(), Engine::OverflowError);
    EXPECT_THROW(Reader(ByteList{0xff}).ReadUInt32(), Engine::OverflowError);
    EXPECT_THROW(Reader(ByteList{0xce, 0x80, 0, 0, 0}).ReadInt32(), Engine::OverflowError);
    EXPECT_THROW(Reader(ByteList{0xca, 0, 0, 0, 0}).ReadInt32(), Error);
}

TEST(MessagePackReader, TellsTheKindOfEveryFirstByte) {
    // The tests run in this order because the later ones lean on the earlier: `code <= 0x8f` means
    // 0x80 to 0x8f only once 0x7f and below have returned. What falls through is 0xc7 to 0xc9 and
    // 0xd4 to 0xd8; the caller deals with 0xc1 first.
    const auto kindOf = [](int code) {
        if (code <= 0x7f || (code >= 0xcc && code <= 0xd3) || code >= 0xe0) return Kind::Integer;
        if (code <= 0x8f || code == 0xde || code == 0xdf) return Kind::Map;
        if (code <= 0x9f || code == 0xdc || code == 0xdd) return Kind::Array;
        if (code <= 0xbf || (code >= 0xd9 && code <= 0xdb)) return Kind::String;
        if (code == 0xc0) return Kind::Nil;
        if (code == 0xc2 || code == 0xc3) return Kind::Boolean;
        if (code >= 0xc4 && code <= 0xc6) return Kind::Binary;
        if (code == 0xca || code == 0xcb) return Kind::Float;
        return Kind::Extension;
    };
    for (int code = 0; code < 256; ++code) {
        const ByteList bytes{static_cast<uint8_t>(code)};
        if (code == 0xc1) {
            EXPECT_THROW(Reader(bytes).NextKind(), Error);
            EXPECT_THROW(Reader(bytes).ReadInt32(), Error);
            continue;
        }
        EXPECT_EQ(Reader(bytes).NextKind(), kindOf(code)) << code;
    }
    // In this range the low eight bits of the number are its whole encoding: -32 is 0xe0, -1 is
    // 0xff.
    for (int value = -32; value < 128; ++value) {
        const ByteList bytes{static_cast<uint8_t>(value)};
        EXPECT_EQ(Reader(bytes).Read<int8_t>(), value);
        if (value >= 0) {
            EXPECT_EQ(Reader(bytes).ReadByte(), value);
        } else {
            EXPECT_THROW(Reader(bytes).ReadByte(), Engine::OverflowError);
        }
    }
    EXPECT_THROW(Reader(ByteList{0xa1, 'x'}).ReadByte(), Error);
    EXPECT_THROW(Reader(ByteList{0xe0}).ReadBoolean(), Error);
}

TEST(MessagePackReader, SkipsWholeValuesWithinLimits) {
    // An array of two: a map from "k" to a two-byte extension of type 1, then a one-byte extension
    // of type 9. Skip must land exactly on the 42 behind them.
    const ByteList nested{0x92, 0x81, 0xa1, 'k', 0xd5, 1, 2, 3, 0xc7, 1, 9, 9, 42};
    Reader reader(nested);
    reader.Skip();
    EXPECT_EQ(reader.ReadByte(), 42);

    // These arrays are complete, down to the 0 in the innermost, so the throw comes from the depth
    // and not from a missing byte.
    ByteList deep(1000, 0x91);
    deep.push_back(0);
    EXPECT_THROW(Reader(deep).Skip(), Error);
    // The header claims 4,294,967,295 elements with no bytes behind it, and must be refused before
    // a caller sizes anything by that count.
    EXPECT_THROW(Reader(ByteList{0xdd, 0xff, 0xff, 0xff, 0xff}).ReadArrayHeader(), Error);
}

TEST(MessagePackSpanWriter, WritesWhatTheWriterWritesAndNothingPastItsRoom) {
    const std::string text(70000, 't');
    const ByteList bytes(70000, 0xb5);
    const auto textOf = [&](size_t size) { return std::string_view(text).substr(0, size); };
    const auto bytesOf = [&](size_t size) { return Bytes(bytes).first(size); };
    const auto forEachValue = [&](auto& writer) {
        writer.WriteNil();
        writer.WriteBoolean(false);
        writer.WriteBoolean(true);
        // The values lie on both sides of each change of width, where a wrong comparison would
        // pick another form.
        for (const uint64_t value :
             {0ull, 127ull, 128ull, 255ull, 256ull, 65535ull, 65536ull, 0xffffffffull, 0x100000000ull, ~0ull}) {
            writer.WriteUnsigned(value);
        }
        for (const int64_t value :
             {int64_t{5}, int64_t{-1}, int64_t{-32}, int64_t{-33}, int64_t{-128}, int64_t{-129}, int64_t{-32768},
              int64_t{-32769}, int64_t{INT32_MIN}, int64_t{INT32_MIN} - 1, INT64_MIN, int64_t{INT32_MAX}}) {
            writer.WriteSigned(value);
        }
        for (const size_t size : {0, 31, 32, 255, 256, 65535, 65536}) writer.WriteString(textOf(size));
        for (const size_t size : {0, 255, 256, 65535, 65536}) writer.WriteBinary(bytesOf(size));
        for (const size_t count : {0, 15, 16, 65535, 65536}) writer.WriteArrayHeader(count);
        writer.WriteRaw(bytesOf(3));
    };
    // Gives Writer the method names of SpanWriter, so that one generic lambda drives both with the
    // same calls.
    struct Plain {
        Writer writer;
        void WriteNil() { writer.WriteNil(); }
        void WriteBoolean(bool value) { writer.Write(value); }
        void WriteUnsigned(uint64_t value) { writer.Write(value); }
        void WriteSigned(int64_t value) { writer.Write(value); }
        void WriteString(std::string_view value) { writer.Write(value); }
        void WriteBinary(Bytes value) { writer.WriteBinary(value); }
        void WriteArrayHeader(size_t count) { writer.WriteArrayHeader(count); }
        void WriteRaw(Bytes value) { writer.WriteRaw(value); }
    };
    Buffer expected;
    Plain plain{Writer(expected)};
    forEachValue(plain);

    Buffer buffer;
    // One byte is already there, so the span must start behind it; hence the `+ 1` and
    // `subspan(1)` below.
    Writer(buffer).Write(9);
    SpanWriter writer(buffer, expected.Written().size());
    forEachValue(writer);
    writer.Finish();
    ASSERT_EQ(buffer.Written().size(), expected.Written().size() + 1);
    EXPECT_TRUE(std::ranges::equal(buffer.Written().subspan(1), expected.Written()));

    // The room asked for is the bound, whatever more the buffer gives.
    Buffer small;
    // Of four bytes, 1 takes one. "abcd" needs five with its header and is refused without using
    // up room, so 300 still fits in the last three. Then not even a nil fits. The buffer shows
    // none of it until Finish.
    SpanWriter tight(small, 4);
    tight.WriteUnsigned(1);
    EXPECT_THROW(tight.WriteString("abcd"), Engine::InvalidOperationError);
    tight.WriteUnsigned(300);
    EXPECT_THROW(tight.WriteNil(), Engine::InvalidOperationError);
    EXPECT_TRUE(small.Written().empty());
    tight.Finish();
    EXPECT_EQ(small.ToVector(), (ByteList{1, 0xcd, 0x01, 0x2c}));
}

TEST(MessagePackWriter, ReservedBytesCanBePatchedAfterGrowth) {
    Buffer buffer;
    Writer writer(buffer);
    writer.Write(1);
    // Reserve returns a position rather than a pointer, so it still holds after the 500 characters
    // have made the buffer grow. The patched 0xc1 starts no valid value, which is why it is read
    // back as a raw byte.
    const size_t mask = writer.Reserve(1);
    writer.Write(std::string(500, 'x'));
    writer.PatchByte(mask, 0xc1);

    Reader reader(buffer.Written());
    EXPECT_EQ(reader.ReadByte(), 1);
    EXPECT_EQ(reader.ReadRawByte(), 0xc1);
    EXPECT_EQ(reader.ReadString().size(), 500u);
}

}
}
