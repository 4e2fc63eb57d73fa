/*
 * Turns component kinds into message text, one alone or several as a comma-separated list in index
 * order.
 */
#include "platform/ecs/kind_names.h"

namespace Ecs {

std::string KindName(ComponentNames names, int index) {
    // An empty table has size 0, so even kind 0 ends here and comes out as "0".
    if (index >= static_cast<int>(names.size())) return std::to_string(index);
    constexpr std::string_view ending = "Component";
    std::string_view name = names[index];
    if (name.ends_with(ending)) name.remove_suffix(ending.size());
    return std::string(name);
}

std::string KindNames(ComponentNames names, const ComponentMask& kinds) {
    std::string text;
    for (int index = 0; index < MaxComponents; ++index) {
        if (!kinds[index]) continue;
        if (!text.empty()) text += ", ";
        text += KindName(names, index);
    }
    return text;
}

}  // namespace Ecs
