/*
 * Turns an exception into one line of text, rethrowing each inner failure to reach its type and
 * calling itself on it, so a chain reads from outermost to innermost.
 */
#include "platform/base/errors.h"

namespace Engine {

std::string Describe(const std::exception& error) {
    const auto* own = dynamic_cast<const Error*>(&error);
    if (!own) return error.what();

    std::string text = std::string(own->Kind()) + ": " + own->Message();
    if (!own->ParameterName().empty()) text += " (" + own->ParameterName() + ")";
    try {
        if (own->Inner()) std::rethrow_exception(own->Inner());
    } catch (const std::exception& inner) {
        text += " ---> " + Describe(inner);
    }
    return text;
}

}
