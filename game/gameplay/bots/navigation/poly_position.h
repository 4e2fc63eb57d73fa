// A point on the navigation mesh together with the polygon it lies on, under the name the game knows it by.
#pragma once

#include "platform/navigation/records.h"

namespace Plugins::RecastNavigation::RecastTypes {

using Engine::Navigation::PolyPosition;

}
