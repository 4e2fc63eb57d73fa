// A set of small numbers as words of bits: the first words lie in place, so that the object holding the set reads its
// bits without a further load; the rest, rarely needed, on the heap.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Ecs {

class NumberBits {
public:
    static constexpr std::size_t BitsPerWord = 64;
    static constexpr std::size_t WordsInPlace = 3;

    // At least the words in place; every word from here on reads as 0.
    std::size_t Words() const { return WordsInPlace + (_more ? _more->size() : 0); }

    std::uint64_t Word(std::size_t word) const {
        if (word < WordsInPlace) [[likely]]
            return _first[word];
        word -= WordsInPlace;
        return _more && word < _more->size() ? (*_more)[word] : 0;
    }

    bool Test(std::size_t number) const { return (Word(number / BitsPerWord) >> (number % BitsPerWord) & 1) != 0; }

    void Set(std::size_t number) { Writable(number / BitsPerWord) |= std::uint64_t{1} << (number % BitsPerWord); }

    // Leaves the heap alone: a number beyond the words there is not held.
    void Reset(std::size_t number) {
        const std::size_t word = number / BitsPerWord;
        if (word >= Words()) return;
        Writable(word) &= ~(std::uint64_t{1} << (number % BitsPerWord));
    }

private:
    std::uint64_t& Writable(std::size_t word) {
        if (word < WordsInPlace) [[likely]]
            return _first[word];
        word -= WordsInPlace;
        if (!_more) _more = std::make_unique<std::vector<std::uint64_t>>();
        if (word >= _more->size()) _more->resize(word + 1);
        return (*_more)[word];
    }

    std::array<std::uint64_t, WordsInPlace> _first{};
    std::unique_ptr<std::vector<std::uint64_t>> _more;  // One word of the holder's line instead of three.
};

}  // namespace Ecs
