/*
 * Turns a polygon outline into an indexed triangle mesh. The points are cleaned and wound
 * counter-clockwise, ears are clipped into triangles, and shared edges are then flipped until the
 * mesh is Delaunay. Corners are copied from the input and never computed, so exact comparison is
 * enough to match edges and merge vertices.
 */
#include "game/core/maths/triangulation.h"

#include <algorithm>
#include <array>

namespace Utility::Meshes {
namespace {

using Point = glm::dvec2;
// Counter-clockwise.
using Triangle = std::array<Point, 3>;

// Twice the area; positive for a left turn.
double Turn(Point a, Point b, Point c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

std::vector<Point> CounterClockwiseOutline(std::span<const Engine::Vector2> points) {
    std::vector<Point> outline(points.begin(), points.end());
    outline.erase(std::unique(outline.begin(), outline.end()), outline.end());
    // unique compares neighbours only, so a closing point that repeats the first is dropped here.
    // The size test keeps a lone point from matching itself.
    if (outline.size() > 1 && outline.front() == outline.back()) outline.pop_back();

    double area = 0;
    // Sums a fan of signed triangles: (0,0), (0,1), (1,1), (1,0) gives -1 - 1 = -2, so it is
    // clockwise and gets reversed.
    for (size_t i = 2; i < outline.size(); ++i) area += Turn(outline[0], outline[i - 1], outline[i]);
    if (area < 0) std::reverse(outline.begin(), outline.end());
    return outline;
}

Triangle CornerAt(const std::vector<Point>& outline, size_t i) {
    // Adding the size before subtracting keeps the unsigned index from wrapping below zero when i
    // is 0.
    return {outline[(i + outline.size() - 1) % outline.size()], outline[i], outline[(i + 1) % outline.size()]};
}

bool IsEar(const std::vector<Point>& outline, const Triangle& corner) {
    const auto [a, b, c] = corner;
    const auto blocks = [&](Point p) {
        // Corners are excluded by value, so another outline entry at the same position does not
        // block. Points on the border do.
        return p != a && p != b && p != c && Turn(a, b, p) >= 0 && Turn(b, c, p) >= 0 && Turn(c, a, p) >= 0;
    };
    return Turn(a, b, c) > 0 && std::none_of(outline.begin(), outline.end(), blocks);
}

// Cuts off ears until none is left; true when what remains has no area.
bool ClipEars(std::vector<Point> outline, std::vector<Triangle>& triangles) {
    // After a cut, i already names the next point, and the modulo brings it back to the start when
    // the last was removed. A full round without an ear ends the loop.
    for (size_t i = 0, tried = 0; outline.size() >= 3 && tried < outline.size(); i %= outline.size()) {
        if (const Triangle corner = CornerAt(outline, i); IsEar(outline, corner)) {
            triangles.push_back(corner);
            outline.erase(outline.begin() + static_cast<std::ptrdiff_t>(i));
            tried = 0;
        } else {
            ++i;
            ++tried;
        }
    }
    for (size_t i = 2; i < outline.size(); ++i) {
        if (Turn(outline[0], outline[1], outline[i]) != 0) return false;
    }
    return true;
}

// The margin keeps four points of one circle from being flipped back and forth for ever.
bool IsInCircumcircle(Point a, Point b, Point c, Point p) {
    const auto term = [p](Point lifted, Point u, Point v) { return glm::dot(lifted - p, lifted - p) * Turn(p, u, v); };
    const std::array terms{term(a, b, c), term(b, c, a), term(c, a, b)};
    // The margin scales with the terms. For (0,0), (1,0), (0,1) and p = (1,1) they are -2, 1 and
    // 1, so the sum is 0 and the square is left alone.
    return terms[0] + terms[1] + terms[2] > 1e-9 * (std::abs(terms[0]) + std::abs(terms[1]) + std::abs(terms[2]));
}

// An edge that two triangles share is never one of the outline's, so it is free to flip.
bool FlipIfNotDelaunay(Triangle& first, Triangle& second) {
    for (size_t i = 0; i < 3; ++i) {
        for (size_t j = 0; j < 3; ++j) {
            const Point a = first[i], b = first[(i + 1) % 3], c = first[(i + 2) % 3], d = second[(j + 2) % 3];
            // Both triangles run counter-clockwise, so they pass along a shared edge in opposite
            // directions.
            if (second[j] != b || second[(j + 1) % 3] != a || !IsInCircumcircle(a, b, c, d)) continue;
            // Replaces the diagonal a-b with d-c; both new triangles stay counter-clockwise, as
            // the next comparisons need.
            first = {a, d, c};
            second = {d, b, c};
            return true;
        }
    }
    return false;
}

void MakeDelaunay(std::vector<Triangle>& triangles) {
    for (bool flipped = true; flipped;) {
        flipped = false;
        for (size_t i = 0; i < triangles.size(); ++i) {
            for (size_t j = 0; j < i; ++j) flipped |= FlipIfNotDelaunay(triangles[i], triangles[j]);
        }
    }
}

int IndexOfVertex(std::vector<Engine::Vector2>& vertices, Engine::Vector2 vertex) {
    const auto index = std::find(vertices.begin(), vertices.end(), vertex) - vertices.begin();
    if (index == std::ssize(vertices)) vertices.push_back(vertex);
    return static_cast<int>(index);
}

}

bool Triangulation::Triangulate(std::span<const Engine::Vector2> points, std::vector<int>& indices,
                                std::vector<Engine::Vector2>& vertices) {
    std::vector<Triangle> triangles;
    const bool filled = ClipEars(CounterClockwiseOutline(points), triangles);
    MakeDelaunay(triangles);

    indices.clear();
    vertices.clear();
    for (const Triangle& triangle : triangles) {
        // Corners are emitted in reverse, so the resulting triangles are clockwise.
        for (const size_t corner : {2u, 1u, 0u}) {
            indices.push_back(IndexOfVertex(vertices, Engine::Vector2(triangle[corner])));
        }
    }
    return filled;
}

}
