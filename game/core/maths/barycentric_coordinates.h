// A point as weights of a triangle's three corners.
#pragma once

#include <string>

#include "platform/base/maths.h"

namespace Utility::Maths {

struct BarycentricCoordinates {
    float U = 0;
    float V = 0;
    float W = 0;

    // Both always write the coordinates, and return whether the point is inside the triangle or on its border.
    // In the plane U, V and W weigh b, c and a.
    static bool FromTriangle2D(Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 c, Engine::Vector2 point,
                               BarycentricCoordinates& coord);
    // In space they weigh a, b and c, and the point is projected onto the triangle's plane.
    static bool FromTriangle(Engine::Vector3 a, Engine::Vector3 b, Engine::Vector3 c, Engine::Vector3 point,
                             BarycentricCoordinates& coord);

    bool IsValid() const { return Engine::Approximately(U + V + W, 1); }
    std::string ToString() const;
};

}
