/*
 * Checks and parses decimal text, then returns its integer square root as text, so that "17" gives
 * "4".
 */
#include "game/core/big_integers/big_integer_utils.h"

#include <boost/multiprecision/cpp_int.hpp>

#include "platform/base/errors.h"

namespace Utility::Maths {

std::string BigIntegerUtils::Sqrt(std::string_view n) {
    const bool negative = n.starts_with('-');
    const std::string_view digits = n.substr(negative ? 1 : 0);
    // Refuses empty text, a lone "-", a plus sign and spaces.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        throw Engine::FormatError("Not a decimal integer: " + std::string(n));
    }

    // Digit by digit, because the library would read a leading zero as octal.
    boost::multiprecision::cpp_int value;
    for (const char digit : digits) value = value * 10 + (digit - '0');
    // "-0" passes and gives "0", while "-4" throws.
    if (negative && value != 0) throw Engine::ArithmeticError("NaN");
    return boost::multiprecision::cpp_int(sqrt(value)).str();
}

}
