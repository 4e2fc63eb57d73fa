// What stands behind a crowd handle. For this folder only.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/navigation/mesh.h"

class dtCrowd;

namespace Engine::Navigation {

struct Crowd {
    Mesh Ground;
    std::shared_ptr<dtCrowd> Agents;
    // The indices of the active agents, in order.
    std::vector<int> Active;
    // Where the walls of each active agent were taken before the last step, in the same order.
    std::vector<std::array<float, 3>> WallCentres;
};

}
