#include "platform/base/msgpack/writer.h"

#include <msgpuck.h>

#include <algorithm>
#include <cstring>

#include "platform/base/errors.h"

namespace MessagePack {

namespace {

constexpr size_t ShortCopy = 16;

// Encoding aside first lets the buffer be asked for the exact size, which matters when it is nearly full.
template <class Encode, class... Value>
void WriteEncoded(Writer& writer, Encode encode, Value... value) {
    char header[9];
    const char* end = encode(header, value...);
    writer.WriteRaw({reinterpret_cast<const uint8_t*>(header), static_cast<size_t>(end - header)});
}

}

void Writer::WriteNil() { WriteEncoded(*this, mp_encode_nil); }
void Writer::WriteBoolean(bool value) { WriteEncoded(*this, mp_encode_bool, value); }
void Writer::WriteUnsigned(uint64_t value) { WriteEncoded(*this, mp_encode_uint, value); }
void Writer::WriteSingle(float value) { WriteEncoded(*this, mp_encode_float, value); }
void Writer::WriteDouble(double value) { WriteEncoded(*this, mp_encode_double, value); }
void Writer::WriteArrayHeader(size_t count) { WriteEncoded(*this, mp_encode_array, static_cast<uint32_t>(count)); }

void Writer::WriteSigned(int64_t value) {
    if (value >= 0) return WriteUnsigned(static_cast<uint64_t>(value));
    WriteEncoded(*this, mp_encode_int, value);
}

void Writer::WriteString(std::string_view text) {
    WriteEncoded(*this, mp_encode_strl, static_cast<uint32_t>(text.size()));
    WriteRaw({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

void Writer::WriteBinary(Bytes bytes) {
    WriteEncoded(*this, mp_encode_binl, static_cast<uint32_t>(bytes.size()));
    WriteRaw(bytes);
}

void Writer::WriteRaw(Bytes bytes) {
    const int count = static_cast<int>(bytes.size());
    uint8_t* to = _buffer->GetSpan(count).data();
    // Most writes are a code and a few bytes, for which a call to copy would cost more than the copying.
    if (bytes.size() <= ShortCopy) {
        for (const uint8_t byte : bytes) *to++ = byte;
    } else {
        std::memcpy(to, bytes.data(), bytes.size());
    }
    _buffer->Advance(count);
}

size_t Writer::Reserve(size_t count) {
    const size_t offset = Position();
    std::fill_n(_buffer->GetSpan(static_cast<int>(count)).begin(), count, 0);
    _buffer->Advance(static_cast<int>(count));
    return offset;
}

void Writer::Patch(size_t offset, Bytes bytes) {
    const std::span<uint8_t> written = _buffer->WrittenMemory();
    if (offset > written.size() || bytes.size() > written.size() - offset) {
        throw Engine::ArgumentOutOfRangeError("Only written bytes can be patched", "offset");
    }
    std::ranges::copy(bytes, written.subspan(offset).begin());
}

}
