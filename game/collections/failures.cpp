#include "game/collections/failures.h"

#include "platform/base/errors.h"

namespace Utility::Collections::Failures {

void ChangedVersion() { throw Engine::InvalidOperationError("Failed version"); }

void IndexOutOfRange() { throw Engine::IndexOutOfRangeError("Index was outside the bounds of the array."); }

void KeyNotFound() { throw Engine::KeyNotFoundError("The given key was not present in the dictionary."); }

void NullKey() { throw Engine::ArgumentNullError("Value cannot be null.", "key"); }

void DuplicateKey(const std::string& key) { throw Engine::ArgumentError("Cant add duplicate key " + key); }

void EmptyDeque() { throw Engine::InvalidOperationError("The deque is empty."); }

void OutOfRange(const char* parameter, const char* message) {
    throw Engine::ArgumentOutOfRangeError(message, parameter);
}

void InvalidIndex(const char* kind, int sourceLength, int index) {
    throw Engine::ArgumentOutOfRangeError(
        kind + std::to_string(index) + " for source length " + std::to_string(sourceLength), "index");
}

void CheckCopyArguments(int length, int index, int count) {
    if (index < 0 || index > length) OutOfRange("index");
    if (length - index < count) throw Engine::ArgumentError("Arg_ArrayPlusOffTooSmall");
}

void CheckRangeArguments(int sourceLength, int offset, int count) {
    if (offset < 0) throw Engine::ArgumentOutOfRangeError("Invalid offset " + std::to_string(offset), "offset");
    if (count < 0) throw Engine::ArgumentOutOfRangeError("Invalid count " + std::to_string(count), "count");
    if (sourceLength - offset >= count) return;
    throw Engine::ArgumentError("Invalid offset (" + std::to_string(offset) + ") or count + (" + std::to_string(count) +
                                ") for source length " + std::to_string(sourceLength));
}

}
