// The failures that the collections raise. They are out of line so that the templates' hot paths stay small.
#pragma once

#include <string>

namespace Utility::Collections::Failures {

[[noreturn]] void ChangedVersion();
[[noreturn]] void IndexOutOfRange();
[[noreturn]] void KeyNotFound();
[[noreturn]] void NullKey();
[[noreturn]] void DuplicateKey(const std::string& key);
[[noreturn]] void EmptyDeque();
[[noreturn]] void OutOfRange(const char* parameter,
                             const char* message = "Specified argument was out of the range of valid values.");
[[noreturn]] void InvalidIndex(const char* kind, int sourceLength, int index);

// That `count` elements fit into an array of `length` from `index` on.
void CheckCopyArguments(int length, int index, int count);
// That `offset` and `count` name a range inside `sourceLength` elements.
void CheckRangeArguments(int sourceLength, int offset, int count);

}
