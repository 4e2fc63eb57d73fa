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

// Writes a run of values, in Writer's forms, into room that it asks of the buffer once: for a message of many small
// values whose size is known to be within a bound, where asking the buffer for each value would cost more than
// writing it. Nothing reaches the buffer until Finish; a write past the bound throws, having written nothing.
class SpanWriter {
public:
    // The most that a value's code with its number or its length takes.
    static constexpr size_t MostHeaderBytes = 9;

    // Room for at most `mostBytes` after what the buffer holds. Earlier spans of the buffer become invalid.
    SpanWriter(IBufferWriter& buffer, size_t mostBytes);

    void WriteNil();
    void WriteBoolean(bool value);
    void WriteUnsigned(uint64_t value);
    void WriteSigned(int64_t value);
    void WriteString(std::string_view text);
    void WriteBinary(Bytes bytes);
    void WriteArrayHeader(size_t count);
    // Bytes as they are, outside the format.
    void WriteRaw(Bytes bytes);

    // Adds what was written to the buffer.
    void Finish();

private:
    // Where the next `count` bytes go.
    uint8_t* Take(size_t count);

    IBufferWriter* _buffer;
    uint8_t* _start;
    uint8_t* _next;
    uint8_t* _end;
};

}
