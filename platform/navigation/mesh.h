// What stands behind a mesh handle. For this folder only.
#pragma once

#include <cmath>
#include <memory>
#include <span>

#include "platform/navigation/library.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace Engine::Navigation {

inline constexpr uint16_t WalkableFlag = 1;

struct Mesh {
    std::shared_ptr<dtNavMesh> Tiles;
    std::shared_ptr<dtNavMeshQuery> Query;
};

// Lets every open polygon through.
const dtQueryFilter* DefaultFilter();

inline bool IsFinitePoint(glm::vec3 point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

}
