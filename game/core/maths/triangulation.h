// Fills a closed outline with triangles: a constrained Delaunay triangulation that keeps the outline's edges and adds
// no vertices.
#pragma once

#include <span>
#include <vector>

#include "platform/base/maths.h"

namespace Utility::Meshes {

class Triangulation {
public:
    // The outline may run either way; its last point joins the first. Triangles come out clockwise, and vertices in
    // the order of first use. An outline without area gives none. False when it crosses itself so that it cannot be
    // filled; the triangles found until then are still given.
    static bool Triangulate(std::span<const Engine::Vector2> points, std::vector<int>& indices,
                            std::vector<Engine::Vector2>& vertices);
};

}
