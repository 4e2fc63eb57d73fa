// Where a MessagePack writer puts its bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace MessagePack {

using Bytes = std::span<const uint8_t>;

class IBufferWriter {
public:
    // At least `sizeHint` writable bytes after those written. Earlier spans become invalid.
    virtual std::span<uint8_t> GetSpan(int sizeHint) = 0;
    virtual void Advance(int count) = 0;
    virtual std::span<uint8_t> WrittenMemory() = 0;

protected:
    ~IBufferWriter() = default;
};

// Grows without a limit and keeps its memory when cleared.
class Buffer final : public IBufferWriter {
public:
    std::span<uint8_t> GetSpan(int sizeHint) override {
        const size_t needed = _length + static_cast<size_t>(sizeHint);
        if (needed > _storage.size()) _storage.resize(2 * needed);
        return std::span(_storage).subspan(_length);
    }
    void Advance(int count) override { _length += static_cast<size_t>(count); }
    std::span<uint8_t> WrittenMemory() override { return {_storage.data(), _length}; }

    Bytes Written() const { return {_storage.data(), _length}; }
    std::vector<uint8_t> ToVector() const { return {Written().begin(), Written().end()}; }
    void Clear() { _length = 0; }
    // The bytes it holds room for.
    size_t Capacity() const { return _storage.size(); }
    // Forgets what was written past the first `length` bytes.
    void Truncate(size_t length) { _length = std::min(_length, length); }

private:
    std::vector<uint8_t> _storage;
    size_t _length = 0;
};

// Gives a type its wire form, for Writer::Write and Reader::Read<T>. Specialise it with
// `static void Serialize(Writer&, const T&)` and `static T Deserialize(Reader&)`.
template <class T>
struct Formatter;

}
