#pragma once

#include <cstdint>

// Changes whenever a node anywhere is made, gains or loses a parent or a component, or its children change their order,
// so that what is worked out from the shape of the tree can be kept until then. It never goes back, and it is never 0.
namespace Engine::TreeVersion {

uint64_t Current();
void Advance();

}
