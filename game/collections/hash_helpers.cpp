#include "game/collections/hash_helpers.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/base/errors.h"

namespace Utility::Collections::HashHelpers {
namespace {

// Each about 1.2 times the one before.
constexpr int primes[] = {
    3,      7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
    131,    163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
    1327,   1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,  14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
    108631, 130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
    968897, 1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

}

bool IsPrime(int candidate) {
    if ((candidate & 1) == 0) return candidate == 2;
    const double limit = std::sqrt(static_cast<double>(candidate));
    for (int divisor = 3; divisor <= limit; divisor += 2) {
        if (candidate % divisor == 0) return false;
    }
    return true;
}

int GetPrime(int min) {
    if (min < 0) throw Engine::ArgumentError("min < 0", "min");
    if (const int* listed = std::ranges::lower_bound(primes, min); listed != std::end(primes)) return *listed;
    for (int candidate = min | 1; candidate < INT_MAX; candidate += 2) {
        if (IsPrime(candidate) && (candidate - 1) % HashPrime != 0) return candidate;
    }
    return min;
}

int ExpandPrime(int oldSize) {
    const unsigned newSize = 2u * static_cast<unsigned>(oldSize);
    if (newSize > static_cast<unsigned>(MaxPrimeArrayLength) && oldSize < MaxPrimeArrayLength) {
        return MaxPrimeArrayLength;
    }
    return GetPrime(static_cast<int>(newSize));
}

}
