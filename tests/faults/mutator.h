// Seeded changes to recorded inputs, and the loop that feeds them to an entry point. One seed gives one series.
//
// STRANDVOLL_FUZZ_SCALE multiplies every test's count of inputs (CI runs the short form, 1), STRANDVOLL_FUZZ_SEED
// chooses another series, and STRANDVOLL_FUZZ_TRACE=1 writes each input to the standard error before it is fed.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/digest.h"

namespace Testing {

class Mutator {
public:
    explicit Mutator(std::uint64_t seed) : _random(seed) {}

    // One to four changes to `input`; a splice takes from another entry of `corpus`.
    std::string Mutate(std::string input, const std::vector<std::string>& corpus) {
        for (int change = Below(4) + 1; change > 0; --change) Change(input, corpus);
        return input;
    }

    int Below(int bound) { return bound <= 0 ? 0 : static_cast<int>(_random() % static_cast<unsigned>(bound)); }

private:
    // Values that sit at the edge of what a reader takes: MessagePack headers of large sizes, numbers beyond 32 and
    // 64 bits, not-a-number and infinity in both encodings, and JSON's own punctuation.
    static const std::vector<std::string>& Tokens() {
        using namespace std::string_literals;
        static const std::vector<std::string> tokens{
            "\xc0"s,
            "\xc3"s,
            "\xcc\xff"s,
            "\xcd\xff\xff"s,
            "\xce\xff\xff\xff\xff"s,
            "\xcf\xff\xff\xff\xff\xff\xff\xff\xff"s,
            "\xd3\x80\x00\x00\x00\x00\x00\x00\x00"s,
            "\xca\x7f\xc0\x00\x00"s,
            "\xca\x7f\x80\x00\x00"s,
            "\xcb\x7f\xf8\x00\x00\x00\x00\x00\x00"s,
            "\xcb\xff\xf0\x00\x00\x00\x00\x00\x00"s,
            "\xcb\x7f\xef\xff\xff\xff\xff\xff\xff"s,
            "\xd9\xff"s,
            "\xdb\xff\xff\xff\xff"s,
            "\xdc\xff\xff"s,
            "\xdd\xff\xff\xff\xff"s,
            "\xde\xff\xff"s,
            "\xdf\xff\xff\xff\xff"s,
            "\xc6\xff\xff\xff\xff"s,
            "\x9f"s,
            "\x8f"s,
            "\xbf"s,
            "\x00"s,
            "null",
            "true",
            "-1",
            "0",
            "1e309",
            "-1e309",
            "2147483648",
            "-2147483649",
            "4294967296",
            "9223372036854775808",
            "-9223372036854775809",
            "1.5",
            "\"\"",
            "[]",
            "{}",
            "[[[[[[[[[[[[[[[[",
            "\\u0000",
            "\\ud800",
            "\"Code\":",
            "\"Data\":",
            "\"Result\":",
            "\"Error\":",
            "%",
            "=",
            "\n",
        };
        return tokens;
    }

    void Change(std::string& input, const std::vector<std::string>& corpus) {
        const auto at = [&](size_t extra = 0) {
            return static_cast<size_t>(Below(static_cast<int>(input.size() + extra)));
        };
        switch (Below(input.empty() ? 2 : 9)) {
            case 0: input.insert(at(1), Tokens()[Below(static_cast<int>(Tokens().size()))]); break;
            case 1:
                if (!corpus.empty()) {
                    const std::string& other = corpus[Below(static_cast<int>(corpus.size()))];
                    const size_t from = static_cast<size_t>(Below(static_cast<int>(other.size() + 1)));
                    input = input.substr(0, at(1)) + other.substr(from);
                }
                break;
            case 2: input[at()] ^= static_cast<char>(1 << Below(8)); break;
            case 3: input[at()] = static_cast<char>(_random()); break;
            case 4: input.erase(at(), static_cast<size_t>(Below(16) + 1)); break;
            case 5: {
                const size_t from = at();
                input.insert(at(1), input.substr(from, static_cast<size_t>(Below(32) + 1)));
                break;
            }
            case 6: input.resize(at()); break;
            case 7: {
                const size_t from = at();
                const std::uint64_t value = _random() >> Below(64);
                for (size_t i = 0; i < 8 && from + i < input.size(); ++i)
                    input[from + i] = static_cast<char>(value >> (8 * i));
                break;
            }
            default:
                input.replace(at(), static_cast<size_t>(Below(8) + 1),
                              Tokens()[Below(static_cast<int>(Tokens().size()))]);
                break;
        }
    }

    std::mt19937_64 _random;
};

inline long FuzzEnvironment(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text ? std::strtol(text, nullptr, 10) : fallback;
}

// How many inputs a test of `shortForm` inputs in CI feeds this time.
inline long FuzzCount(long shortForm) { return shortForm * FuzzEnvironment("STRANDVOLL_FUZZ_SCALE", 1); }

// Feeds mutations of the corpus's entries, and the entries themselves, to `feed`, which answers whether it took the
// input or passed it by. An input that takes longer than `mostSeconds` counts as a hang. Answers how many were taken.
inline long Fuzz(const std::vector<std::string>& corpus, long shortForm,
                 const std::function<bool(const std::string&)>& feed, double mostSeconds = 2) {
    EXPECT_FALSE(corpus.empty());
    if (corpus.empty()) return 0;
    Mutator mutator(static_cast<std::uint64_t>(FuzzEnvironment("STRANDVOLL_FUZZ_SEED", 23)));
    const long count = FuzzCount(shortForm);
    const bool trace = FuzzEnvironment("STRANDVOLL_FUZZ_TRACE", 0) != 0;
    long taken = 0;
    for (long index = 0; taken < count && index < 50 * count; ++index) {
        const std::string& original = corpus[static_cast<size_t>(index) % corpus.size()];
        const std::string input = index < std::ssize(corpus) ? original : mutator.Mutate(original, corpus);
        if (trace) std::fprintf(stderr, "Input %ld: %s\n", index, Engine::ToHex(Engine::AsBytes(input)).c_str());
        const auto start = std::chrono::steady_clock::now();
        taken += feed(input) ? 1 : 0;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds > mostSeconds) {
            ADD_FAILURE() << "Input " << index << " took " << seconds
                          << " s: " << Engine::ToHex(Engine::AsBytes(input));
            break;
        }
        if (testing::Test::HasFailure()) {
            ADD_FAILURE() << "Input " << index << ": " << Engine::ToHex(Engine::AsBytes(input));
            break;
        }
    }
    EXPECT_EQ(taken, count);
    std::printf("Fed %ld inputs\n", taken);
    return taken;
}

}  // namespace Testing
