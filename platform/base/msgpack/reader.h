// A cursor over MessagePack values that follow each other. It trusts nothing in the bytes: a value that is cut
// short or of the wrong kind throws MessagePack::Error, an integer that does not fit Engine::OverflowError.
// A copy reads on independently; pass it by reference to share the position.
#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/base/errors.h"
#include "platform/base/msgpack/buffer.h"

namespace MessagePack {

class Error : public Engine::InvalidDataError {
public:
    using Engine::InvalidDataError::InvalidDataError;
    const char* Kind() const override { return "MessagePackError"; }
};

enum class Kind : uint8_t { Nil, Boolean, Integer, Float, String, Binary, Array, Map, Extension };

class Reader {
public:
    static constexpr int MaxDepth = 64;

    explicit Reader(Bytes bytes) : _bytes(bytes) {}

    bool End() const { return _position == _bytes.size(); }
    Bytes Remaining() const { return _bytes.subspan(_position); }
    Kind NextKind() const;

    // An integer is read from any form that fits, a float from any number.
    template <class T>
    T Read() {
        if constexpr (std::is_same_v<T, bool>) {
            return ReadBoolean();
        } else if constexpr (std::is_enum_v<T>) {
            return static_cast<T>(Read<std::underlying_type_t<T>>());
        } else if constexpr (std::is_same_v<T, float>) {
            return ReadSingle();
        } else if constexpr (std::is_same_v<T, double>) {
            return ReadDouble();
        } else if constexpr (std::is_unsigned_v<T>) {
            return static_cast<T>(ReadUnsigned(std::numeric_limits<T>::max()));
        } else if constexpr (std::is_integral_v<T>) {
            return static_cast<T>(ReadSigned(std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
        } else if constexpr (std::is_same_v<T, std::string>) {
            return std::string(ReadString());
        } else {
            return Formatter<T>::Deserialize(*this);
        }
    }

    bool ReadBoolean();
    uint8_t ReadByte() { return Read<uint8_t>(); }
    uint16_t ReadUInt16() { return Read<uint16_t>(); }
    int32_t ReadInt32() { return Read<int32_t>(); }
    uint32_t ReadUInt32() { return Read<uint32_t>(); }
    float ReadSingle();
    double ReadDouble();
    // Views into the bytes being read.
    std::string_view ReadString();
    Bytes ReadBinary();
    // Never more than the bytes that are left, so the count is safe to allocate for.
    int ReadArrayHeader();
    bool TryReadNil();
    // One whole value, with everything nested in it.
    void Skip() { SkipNested(0); }

    // Bytes as they are, outside the format.
    Bytes ReadRaw(size_t count);
    uint8_t ReadRawByte() { return ReadRaw(1)[0]; }

private:
    uint8_t PeekCode() const;
    const char* TakeHeader(Kind expected);
    [[noreturn]] void ThrowUnexpected(Kind expected) const;
    uint64_t ReadUnsigned(uint64_t max);
    int64_t ReadSigned(int64_t min, int64_t max);
    void SkipNested(int depth);
    void SkipExtension();

    Bytes _bytes;
    size_t _position = 0;
};

}
