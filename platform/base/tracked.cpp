/*
 * Creates the life flag that an object shares with its owners, and makes type names readable.
 */
#include "platform/base/tracked.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/base/errors.h"

namespace Engine {

// An object that has already ended starts with a false flag, so owners made during its destruction
// are never alive.
void Owner::BeginLife(const Tracked& object) { object._alive = std::make_shared<bool>(!object._ended); }

std::string FullTypeName(const std::type_info& type) {
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                           &std::free);
    return name ? name.get() : type.name();
}

std::string TypeName(const std::type_info& type) {
    const std::string name = FullTypeName(type);
    // Searching back from "<" skips namespaces within template arguments:
    // "Engine::Ref<Engine::Node>" gives "Ref<Engine::Node>".
    const size_t separator = name.rfind("::", name.find('<'));
    return separator == name.npos ? name : name.substr(separator + 2);
}

void ThrowMissingObject() { throw NullReferenceError(); }

}
