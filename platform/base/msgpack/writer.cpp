/*
 * Encodes values as MessagePack into an IBufferWriter, working out the size of each header before
 * writing it. Writer takes a span and advances the buffer for every value. SpanWriter takes one
 * span for a whole run, moves a pointer through it, and advances the buffer only in Finish. Until
 * then nothing else may write to that buffer, since another GetSpan makes the run's span invalid.
 */
#include "platform/base/msgpack/writer.h"

#include <msgpuck.h>

#include <algorithm>
#include <cstring>

#include "platform/base/errors.h"

namespace MessagePack {

namespace {

constexpr size_t ShortCopy = 16;

// Most writes are a code and a few bytes, for which a call to copy would cost more than the copying.
void CopyBytes(uint8_t* to, Bytes bytes) {
    if (bytes.size() <= ShortCopy) {
        for (const uint8_t byte : bytes) *to++ = byte;
    } else {
        std::memcpy(to, bytes.data(), bytes.size());
    }
}

// The buffer is asked for the exact size, which matters when it is nearly full. The code and its number are encoded
// in place, and what follows them is copied in the same step.
template <class Encode, class... Value>
void WriteEncoded(IBufferWriter& buffer, uint32_t headerSize, Bytes body, Encode encode, Value... value) {
    // For "abc" this is 1 + 3 = 4 bytes. The body must not view the buffer's own memory, because
    // GetSpan may move it before the copy.
    const int size = static_cast<int>(headerSize + body.size());
    uint8_t* to = buffer.GetSpan(size).data();
    encode(reinterpret_cast<char*>(to), value...);
    CopyBytes(to + headerSize, body);
    buffer.Advance(size);
}

}

void Writer::WriteNil() { WriteEncoded(*_buffer, mp_sizeof_nil(), {}, mp_encode_nil); }
void Writer::WriteBoolean(bool value) { WriteEncoded(*_buffer, mp_sizeof_bool(value), {}, mp_encode_bool, value); }
void Writer::WriteUnsigned(uint64_t value) { WriteEncoded(*_buffer, mp_sizeof_uint(value), {}, mp_encode_uint, value); }
void Writer::WriteSingle(float value) { WriteEncoded(*_buffer, mp_sizeof_float(value), {}, mp_encode_float, value); }
void Writer::WriteDouble(double value) { WriteEncoded(*_buffer, mp_sizeof_double(value), {}, mp_encode_double, value); }
// Only the header; the caller writes `count` values after it.
void Writer::WriteArrayHeader(size_t count) {
    const auto size = static_cast<uint32_t>(count);
    WriteEncoded(*_buffer, mp_sizeof_array(size), {}, mp_encode_array, size);
}

void Writer::WriteSigned(int64_t value) {
    // mp_encode_int is for negative numbers only. This also gives 5 the same single byte whether
    // its type is signed or not.
    if (value >= 0) return WriteUnsigned(static_cast<uint64_t>(value));
    WriteEncoded(*_buffer, mp_sizeof_int(value), {}, mp_encode_int, value);
}

void Writer::WriteString(std::string_view text) {
    const auto length = static_cast<uint32_t>(text.size());
    const Bytes body{reinterpret_cast<const uint8_t*>(text.data()), text.size()};
    WriteEncoded(*_buffer, mp_sizeof_strl(length), body, mp_encode_strl, length);
}

void Writer::WriteBinary(Bytes bytes) {
    const auto length = static_cast<uint32_t>(bytes.size());
    WriteEncoded(*_buffer, mp_sizeof_binl(length), bytes, mp_encode_binl, length);
}

void Writer::WriteRaw(Bytes bytes) {
    const int count = static_cast<int>(bytes.size());
    CopyBytes(_buffer->GetSpan(count).data(), bytes);
    _buffer->Advance(count);
}

// Returns an offset for Patch and not a pointer, since later writes may move the memory. The bytes
// are zeroed because a reused buffer can still hold old ones there.
size_t Writer::Reserve(size_t count) {
    const size_t offset = Position();
    std::fill_n(_buffer->GetSpan(static_cast<int>(count)).begin(), count, 0);
    _buffer->Advance(static_cast<int>(count));
    return offset;
}

void Writer::Patch(size_t offset, Bytes bytes) {
    const std::span<uint8_t> written = _buffer->WrittenMemory();
    // Subtracting after the first test avoids an overflow in offset + size. With 10 bytes written,
    // 3 bytes at offset 8 throw, as only 2 fit.
    if (offset > written.size() || bytes.size() > written.size() - offset) {
        throw Engine::ArgumentOutOfRangeError("Only written bytes can be patched", "offset");
    }
    std::ranges::copy(bytes, written.subspan(offset).begin());
}

SpanWriter::SpanWriter(IBufferWriter& buffer, size_t mostBytes) : _buffer(&buffer) {
    const std::span<uint8_t> room = buffer.GetSpan(static_cast<int>(mostBytes));
    _start = _next = room.data();
    // The buffer may give more room than asked for, but the run is still held to mostBytes, which
    // has to cover headers as well as contents.
    _end = _start + std::min(room.size(), mostBytes);
}

// Throws before moving, so the values already in the run stay whole and Finish can still count
// them.
uint8_t* SpanWriter::Take(size_t count) {
    if (count > static_cast<size_t>(_end - _next)) {
        throw Engine::InvalidOperationError("A run of MessagePack values goes past the room taken for it");
    }
    uint8_t* at = _next;
    _next += count;
    return at;
}

void SpanWriter::WriteNil() { mp_encode_nil(reinterpret_cast<char*>(Take(mp_sizeof_nil()))); }

void SpanWriter::WriteBoolean(bool value) {
    mp_encode_bool(reinterpret_cast<char*>(Take(mp_sizeof_bool(value))), value);
}

void SpanWriter::WriteUnsigned(uint64_t value) {
    mp_encode_uint(reinterpret_cast<char*>(Take(mp_sizeof_uint(value))), value);
}

void SpanWriter::WriteSigned(int64_t value) {
    if (value >= 0) return WriteUnsigned(static_cast<uint64_t>(value));
    mp_encode_int(reinterpret_cast<char*>(Take(mp_sizeof_int(value))), value);
}

void SpanWriter::WriteString(std::string_view text) {
    const auto length = static_cast<uint32_t>(text.size());
    const uint32_t headerSize = mp_sizeof_strl(length);
    // Header and text are taken together, so a text that does not fit leaves no lone header
    // behind.
    uint8_t* to = Take(headerSize + text.size());
    mp_encode_strl(reinterpret_cast<char*>(to), length);
    CopyBytes(to + headerSize, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

void SpanWriter::WriteBinary(Bytes bytes) {
    const auto length = static_cast<uint32_t>(bytes.size());
    const uint32_t headerSize = mp_sizeof_binl(length);
    uint8_t* to = Take(headerSize + bytes.size());
    mp_encode_binl(reinterpret_cast<char*>(to), length);
    CopyBytes(to + headerSize, bytes);
}

void SpanWriter::WriteArrayHeader(size_t count) {
    const auto size = static_cast<uint32_t>(count);
    mp_encode_array(reinterpret_cast<char*>(Take(mp_sizeof_array(size))), size);
}

void SpanWriter::WriteRaw(Bytes bytes) { CopyBytes(Take(bytes.size()), bytes); }

// Advances by what was used, not by the room taken: 12 bytes written out of 100 advance the buffer
// by 12. Moving _start up means a second call does not count the same bytes again.
void SpanWriter::Finish() {
    _buffer->Advance(static_cast<int>(_next - _start));
    _start = _next;
}

}
