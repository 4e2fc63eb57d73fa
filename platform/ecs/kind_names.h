// Component kinds as they appear in messages: by name without the "Component" ending, or by number without a table.
#pragma once

#include <string>

#include "platform/ecs/component.h"

namespace Ecs {

std::string KindName(ComponentNames names, int index);
std::string KindNames(ComponentNames names, const ComponentMask& kinds);

}  // namespace Ecs
