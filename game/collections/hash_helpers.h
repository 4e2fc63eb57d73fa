// The prime sizes that a dictionary's storage grows through.
#pragma once

namespace Utility::Collections::HashHelpers {

inline constexpr int HashPrime = 101;
inline constexpr int MaxPrimeArrayLength = 2146435069;

bool IsPrime(int candidate);
// The smallest suitable prime that is `min` or more.
int GetPrime(int min);
// The size after `oldSize`: about twice as large.
int ExpandPrime(int oldSize);

}
