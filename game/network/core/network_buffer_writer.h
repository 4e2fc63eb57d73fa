// The buffer that event payloads are written into. One shared instance serves every sender, so sending allocates
// nothing; a payload is therefore written and sent in one go:
//
//     auto& buffer = NetworkBufferWriter::GetForShortUse();
//     MessagePack::Writer(buffer).WriteAll(user, time);
//     channel.SendEventToAll(code, subCode, buffer.RawWrittenSegment(), true);
#pragma once

#include "platform/base/msgpack/writer.h"

namespace GameCore::Network::Buffers {

// The views it hands out last until the next write, reset or disposal.
class NetworkBufferWriter final : public MessagePack::IBufferWriter {
public:
    static constexpr int MinLen = 16;
    static constexpr int MaxLen = 65535;

    static NetworkBufferWriter Create(int capacityHint) { return NetworkBufferWriter(capacityHint); }
    static NetworkBufferWriter& Instance();
    // The shared instance, emptied.
    static NetworkBufferWriter& GetForShortUse();

    // A whole payload in the shared instance.
    static MessagePack::Bytes Payload(const auto&... values) {
        NetworkBufferWriter& buffer = GetForShortUse();
        MessagePack::Writer(buffer).WriteAll(values...);
        return buffer.RawWrittenSegment();
    }

    int WrittenLength() const { return _writtenLength; }
    bool IsEmpty() const { return _writtenLength == 0; }
    bool IsDisposed() const { return _writtenLength == -1; }
    int FreeCapacity() const;

    MessagePack::Bytes WrittenSpan() const { return WrittenSegment(0); }
    MessagePack::Bytes RawWrittenSegment() const { return WrittenSegment(0); }
    MessagePack::Bytes WrittenSegment(int offset) const;
    std::span<uint8_t> WrittenMemory() override;

    std::span<uint8_t> GetSpan(int sizeHint) override;
    std::span<uint8_t> GetMemory(int sizeHint) { return GetSpan(sizeHint); }
    void Advance(int count) override;
    void EnsureCapacity(int appendLength);
    void Reset(bool clear = false);
    void Dispose();

private:
    explicit NetworkBufferWriter(int capacity) : _buffer(static_cast<size_t>(capacity)) {}

    void ThrowIfDisposed() const;

    std::vector<uint8_t> _buffer;
    int _writtenLength = 0;
};

}
