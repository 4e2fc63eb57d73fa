/*
 * Collects a payload in one growable byte array. A writer asks for room, fills it, then advances
 * the written length, which marks where the next value goes and where the sent segment ends.
 * Resetting moves that length back and keeps the memory; a length of -1 marks disposal.
 */
#include "game/network/core/network_buffer_writer.h"

#include <algorithm>
#include <bit>

#include "platform/base/errors.h"

namespace GameCore::Network::Buffers {

NetworkBufferWriter& NetworkBufferWriter::Instance() {
    static NetworkBufferWriter instance(1024);
    return instance;
}

NetworkBufferWriter& NetworkBufferWriter::GetForShortUse() {
    Instance().Reset();
    return Instance();
}

int NetworkBufferWriter::FreeCapacity() const {
    ThrowIfDisposed();
    return static_cast<int>(_buffer.size()) - _writtenLength;
}

MessagePack::Bytes NetworkBufferWriter::WrittenSegment(int offset) const {
    ThrowIfDisposed();
    // An offset equal to the written length is allowed and gives an empty segment.
    if (offset < 0 || offset > _writtenLength) throw Engine::ArgumentOutOfRangeError({}, "offset");
    return {_buffer.begin() + offset, _buffer.begin() + _writtenLength};
}

std::span<uint8_t> NetworkBufferWriter::WrittenMemory() {
    ThrowIfDisposed();
    return {_buffer.begin(), _buffer.begin() + _writtenLength};
}

// Every value written asks for room and then takes it, so growing is kept out of the way.
std::span<uint8_t> NetworkBufferWriter::GetSpan(int sizeHint) {
    ThrowIfDisposed();
    if (sizeHint > static_cast<int>(_buffer.size()) - _writtenLength) EnsureCapacity(sizeHint);
    // Runs to the end of the buffer, so it can be longer than asked. Nothing counts as written
    // until Advance.
    return {_buffer.begin() + _writtenLength, _buffer.end()};
}

void NetworkBufferWriter::Advance(int count) {
    ThrowIfDisposed();
    if (count < 0 || count > static_cast<int>(_buffer.size()) - _writtenLength)
        throw Engine::ArgumentOutOfRangeError({}, "count");
    _writtenLength += count;
}

void NetworkBufferWriter::EnsureCapacity(int appendLength) {
    if (appendLength <= FreeCapacity()) return;
    // Compared by subtraction, so a huge append cannot overflow the sum.
    if (appendLength > MaxLen - _writtenLength) throw Engine::NotSupportedError("_offset + appendLength > MaxLen");
    const auto needed = static_cast<size_t>(_writtenLength + appendLength);
    // Doubling keeps resizes rare: 1025 needed bytes give 2048, while 40000 would give 65536 and
    // is cut to 65535.
    _buffer.resize(std::clamp<size_t>(std::bit_ceil(needed), MinLen, MaxLen));
}

void NetworkBufferWriter::Reset(bool clear) {
    ThrowIfDisposed();
    _writtenLength = 0;
    if (clear) std::ranges::fill(_buffer, 0);
}

void NetworkBufferWriter::Dispose() {
    _writtenLength = -1;
    // A new vector gives the memory back, which clear() would not.
    _buffer = std::vector<uint8_t>();
}

void NetworkBufferWriter::ThrowIfDisposed() const {
    if (IsDisposed()) throw Engine::ObjectDisposedError("Buffer writer disposed");
}

}
