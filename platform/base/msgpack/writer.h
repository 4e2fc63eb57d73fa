// Appends MessagePack values to a buffer, one after another with nothing around them. Every write goes straight
// to the buffer, so there is nothing to flush, and copies of a writer can be used in turn.
#pragma once

#include <string_view>
#include <type_traits>

#include "platform/base/msgpack/buffer.h"

namespace MessagePack {

class Writer {
public:
    explicit Writer(IBufferWriter& buffer) : _buffer(&buffer) {}

    // Integers and enumerations take their shortest form; a float always takes 5 bytes and a double 9.
    template <class T>
    void Write(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            WriteBoolean(value);
        } else if constexpr (std::is_enum_v<T>) {
            Write(static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (std::is_same_v<T, float>) {
            WriteSingle(value);
        } else if constexpr (std::is_same_v<T, double>) {
            WriteDouble(value);
        } else if constexpr (std::is_unsigned_v<T>) {
            WriteUnsigned(value);
        } else if constexpr (std::is_integral_v<T>) {
            WriteSigned(value);
        } else if constexpr (std::is_convertible_v<T, std::string_view>) {
            WriteString(value);
        } else {
            Formatter<T>::Serialize(*this, value);
        }
    }

    template <class... T>
    void WriteAll(const T&... values) {
        (Write(values), ...);
    }

    void WriteNil();
    void WriteArrayHeader(size_t count);
    void WriteBinary(Bytes bytes);

    // Bytes as they are, outside the format.
    void WriteRaw(Bytes bytes);
    // Writes zeros to be filled in later and gives their offset, which unlike a pointer survives growth.
    size_t Reserve(size_t count);
    void Patch(size_t offset, Bytes bytes);
    void PatchByte(size_t offset, uint8_t byte) { Patch(offset, {&byte, 1}); }
    size_t Position() const { return _buffer->WrittenMemory().size(); }

private:
    void WriteBoolean(bool value);
    void WriteUnsigned(uint64_t value);
    void WriteSigned(int64_t value);
    void WriteSingle(float value);
    void WriteDouble(double value);
    void WriteString(std::string_view text);

    IBufferWriter* _buffer;
};

}
