// The integer square root of a number of any size. Numbers cross this interface as decimal text, which keeps the
// arithmetic library out of every header.
#pragma once

#include <string>
#include <string_view>

namespace Utility::Maths {

class BigIntegerUtils {
public:
    // Rounds down. A negative number is an arithmetic error.
    static std::string Sqrt(std::string_view n);
};

}
