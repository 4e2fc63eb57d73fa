#include "platform/base/tracked.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/base/errors.h"

namespace Engine {

Owner::Owner(const Tracked* object) {
    if (!object) return;
    if (!object->_alive) object->_alive = std::make_shared<bool>(!object->_ended);
    _alive = object->_alive;
}

std::string FullTypeName(const std::type_info& type) {
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                           &std::free);
    return name ? name.get() : type.name();
}

std::string TypeName(const std::type_info& type) {
    const std::string name = FullTypeName(type);
    const size_t separator = name.rfind("::", name.find('<'));
    return separator == name.npos ? name : name.substr(separator + 2);
}

void ThrowMissingObject() { throw NullReferenceError(); }

}
