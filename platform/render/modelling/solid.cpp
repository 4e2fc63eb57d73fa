/*
 * Builds primitive shapes as lists of flat polygons. Most shapes are stacks of horizontal rings
 * with equal corner counts: Skin joins neighbouring rings into walls, and SkinWithCaps closes the
 * two ends. Wedge and Profile go through Plate and then turn the result on its side, while the
 * round shapes describe a radius line and hand it to Lathe. Rings run counter-clockwise in (x, z)
 * and are stacked upwards, because that order makes the walls face outwards. Deform works
 * afterwards on a finished solid.
 */
#include "platform/render/modelling/solid.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <limits>
#include <numbers>

namespace Engine::Modelling {
namespace {

using Outline = std::vector<glm::vec2>;
constexpr float Pi = std::numbers::pi_v<float>;

// Twice the signed area of the triangle a, b, c: positive where the path turns left at b, zero
// where the three are in line.
float Turn(glm::vec2 a, glm::vec2 b, glm::vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// The sum is twice the outline's signed area, of which only the sign matters. A clockwise outline
// is reversed, since Inset, IsEar and Skin all rely on the direction.
Outline CounterClockwise(std::span<const glm::vec2> points) {
    float area = 0;
    for (size_t i = 0; i < points.size(); ++i) area += Turn({}, points[i], points[(i + 1) % points.size()]);
    Outline outline(points.begin(), points.end());
    if (area < 0) std::ranges::reverse(outline);
    return outline;
}

// Moves every edge of a counter-clockwise outline inwards.
Outline Inset(const Outline& outline, float distance) {
    Outline inset;
    for (size_t i = 0; i < outline.size(); ++i) {
        glm::vec2 in = glm::normalize(outline[i] - outline[(i + outline.size() - 1) % outline.size()]);
        glm::vec2 out = glm::normalize(outline[(i + 1) % outline.size()] - outline[i]);
        glm::vec2 sum = in + out;
        // Dividing by 1 + dot moves both edges by exactly `distance`: at a right angle the dot is
        // 0 and the corner shifts by `distance` along each edge's normal. The floor of 0.25 keeps
        // a very sharp corner from shooting far away.
        inset.push_back(outline[i] + glm::vec2(-sum.y, sum.x) * distance / std::max(1 + glm::dot(in, out), 0.25f));
    }
    return inset;
}

// Always eight points, even for a corner of 0, where they coincide in pairs. Skin needs that to
// match a sharp ring with a chamfered one.
Outline ChamferedRectangle(glm::vec2 size, float corner) {
    glm::vec2 half = size / 2.0f;
    glm::vec2 cut = half - corner;
    return {{half.x, -cut.y}, {half.x, cut.y},   {cut.x, half.y},   {-cut.x, half.y},
            {-half.x, cut.y}, {-half.x, -cut.y}, {-cut.x, -half.y}, {cut.x, -half.y}};
}

Face AtHeight(const Outline& outline, float y) {
    Face ring;
    for (glm::vec2 point : outline) ring.emplace_back(point.x, y, point.y);
    return ring;
}

// Shapes may pass collapsed faces freely: repeated neighbours are merged, so a quad at a cone's
// tip becomes a triangle, and what has no area is dropped.
void AddFace(Solid& solid, Face face) {
    face.erase(std::unique(face.begin(), face.end()), face.end());
    if (face.size() > 1 && face.front() == face.back()) face.pop_back();
    if (NormalOf(face) != glm::vec3(0)) solid.push_back(std::move(face));
}

// The walls between rings of equal length, given from bottom to top.
Solid Skin(const std::vector<Face>& rings) {
    Solid solid;
    for (size_t level = 0; level + 1 < rings.size(); ++level) {
        const Face& low = rings[level];
        const Face& high = rings[level + 1];
        for (size_t i = 0; i < low.size(); ++i) {
            size_t next = (i + 1) % low.size();
            AddFace(solid, {low[i], high[i], high[next], low[next]});
        }
    }
    return solid;
}

// Each end becomes one face, so the end rings must be convex. The top is reversed because it is
// seen from the other side.
Solid SkinWithCaps(const std::vector<Face>& rings) {
    Solid solid = Skin(rings);
    AddFace(solid, rings.front());
    AddFace(solid, Face(rings.back().rbegin(), rings.back().rend()));
    return solid;
}

bool IsEar(const Outline& outline, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    if (Turn(a, b, c) < 0) return false;
    return std::ranges::none_of(outline, [&](glm::vec2 point) {
        // Compared by value, so another point at the same place as a corner does not block the
        // ear.
        if (point == a || point == b || point == c) return false;
        return Turn(a, b, point) >= 0 && Turn(b, c, point) >= 0 && Turn(c, a, point) >= 0;
    });
}

// Ear clipping. An outline that crosses itself has no ear left at some point and stays open there.
std::vector<Outline> Triangulate(Outline outline) {
    std::vector<Outline> triangles;
    for (size_t i = 0; outline.size() >= 3 && i < outline.size(); ++i) {
        glm::vec2 before = outline[(i + outline.size() - 1) % outline.size()];
        glm::vec2 after = outline[(i + 1) % outline.size()];
        if (!IsEar(outline, before, outline[i], after)) continue;
        triangles.push_back({before, outline[i], after});
        outline.erase(outline.begin() + static_cast<ptrdiff_t>(i));
        // The loop's increment wraps this to 0, so the search starts over on the smaller outline.
        // Six points thus give four triangles if an ear is found each time.
        i = std::numeric_limits<size_t>::max();
    }
    return triangles;
}

// `move` must not mirror, or the faces would look inwards.
template <class Move>
Solid Moved(Solid solid, Move move) {
    for (Face& face : solid) std::ranges::transform(face, face.begin(), move);
    return solid;
}

// The (radius, y) points of an arc of a circle about (0, y), between two angles from the horizontal.
void AddArc(Outline& line, float radius, float y, float from, float to, int steps) {
    for (int i = 0; i <= steps; ++i) {
        float angle = glm::mix(from, to, static_cast<float>(i) / static_cast<float>(steps));
        float across = std::cos(angle);
        // The cosine at a pole is not exactly 0 in floats. Snapping it makes the ring's points
        // equal, which AddFace needs to merge them.
        line.emplace_back(across < 1e-4f ? 0 : radius * across, y + radius * std::sin(angle));
    }
}

}

glm::vec3 NormalOf(const Face& face) {
    glm::vec3 sum{};
    // Summing the whole fan gives twice the area along the normal, so one corner in line with its
    // neighbours does no harm.
    for (size_t i = 2; i < face.size(); ++i) sum += glm::cross(face[i - 1] - face[0], face[i] - face[0]);
    return glm::length(sum) > 1e-10f ? glm::normalize(sum) : glm::vec3(0);
}

Solid Box(glm::vec3 size, float bevel) {
    bevel = std::min({bevel, size.x / 2, size.y / 2, size.z / 2});
    Outline side = ChamferedRectangle({size.x, size.z}, bevel);
    // Its doubled corners lie inwards of the ends of the side's chamfers. A 2 x 2 x 2 box with
    // bevel 0.25 has cap corners at 0.75 and side points at (1, 0.75), which gives 26 faces; with
    // bevel 0 only 6 remain.
    Outline cap = ChamferedRectangle(glm::vec2(size.x, size.z) - 2 * bevel, 0);
    float top = size.y / 2;
    return SkinWithCaps(
        {AtHeight(cap, -top), AtHeight(side, bevel - top), AtHeight(side, top - bevel), AtHeight(cap, top)});
}

Solid Wedge(glm::vec3 size, float bevel) {
    glm::vec3 half = size / 2.0f;
    return Profile(Outline{{-half.z, -half.y}, {half.z, -half.y}, {half.z, half.y}}, size.x, bevel);
}

Solid Plate(std::span<const glm::vec2> points, float thickness, float bevel) {
    bevel = std::min(bevel, thickness / 2);
    Outline side = CounterClockwise(points);
    Outline cap = Inset(side, bevel);
    float top = thickness / 2;
    Solid solid =
        Skin({AtHeight(cap, -top), AtHeight(side, bevel - top), AtHeight(side, top - bevel), AtHeight(cap, top)});
    // The outline may be concave while a Face must be convex, so the caps are added as triangles.
    // Their order suits the bottom, and the top needs it reversed.
    for (Outline& triangle : Triangulate(cap)) {
        AddFace(solid, AtHeight(triangle, -top));
        std::ranges::reverse(triangle);
        AddFace(solid, AtHeight(triangle, top));
    }
    return solid;
}

Solid Profile(std::span<const glm::vec2> outline, float thickness, float bevel) {
    // Swapping the axes in a cycle is a rotation, so the faces keep looking outwards.
    return Moved(Plate(outline, thickness, bevel), [](glm::vec3 p) { return glm::vec3(p.y, p.z, p.x); });
}

Solid Lathe(std::span<const glm::vec2> line, int sides) {
    // Starting half a side round puts flats, not corners, on the axes.
    Outline circle;
    for (int i = 0; i < sides; ++i) {
        float angle = 2 * Pi * (static_cast<float>(i) + 0.5f) / static_cast<float>(sides) + Pi / 2;
        circle.emplace_back(std::cos(angle), std::sin(angle));
    }
    std::vector<Face> rings;
    for (glm::vec2 point : line) {
        Face& ring = rings.emplace_back();
        for (glm::vec2 direction : circle) ring.emplace_back(direction.x * point.x, point.y, direction.y * point.x);
    }
    // A line that ends where it began, as in Ring, encloses its section by itself. Caps would
    // close the hole.
    return line.front() == line.back() ? Skin(rings) : SkinWithCaps(rings);
}

Solid Cylinder(float radius, float height, float bevel, int sides) {
    bevel = std::min({bevel, radius, height / 2});
    float top = height / 2;
    return Lathe(Outline{{radius - bevel, -top}, {radius, bevel - top}, {radius, top - bevel}, {radius - bevel, top}},
                 sides);
}

Solid Cone(float radius, float height, int sides) {
    return Lathe(Outline{{radius, -height / 2}, {0, height / 2}}, sides);
}

Solid Sphere(float radius, int sides) { return Capsule(radius, 2 * radius, sides); }

Solid Capsule(float radius, float height, int sides) {
    float straight = std::max(height / 2 - radius, 0.0f);
    // Steps per quarter circle: 12 sides give 3 steps of 30 degrees.
    int steps = std::max(sides / 4, 2);
    Outline line;
    AddArc(line, radius, -straight, -Pi / 2, 0, steps);
    AddArc(line, radius, straight, 0, Pi / 2, steps);
    return Lathe(line, sides);
}

Solid Ring(float radius, float width, float height, int sides) {
    float inner = radius - width;
    float top = height / 2;
    return Lathe(Outline{{inner, -top}, {radius, -top}, {radius, top}, {inner, top}, {inner, -top}}, sides);
}

Solid Hull(std::span<const glm::vec4> sections, float chamfer) {
    std::vector<Face> rings;
    for (glm::vec4 section : sections) {
        glm::vec2 size(section.y, section.z);
        Face& ring = rings.emplace_back();
        for (glm::vec2 point : ChamferedRectangle(size, std::min(size.x, size.y) * chamfer)) {
            // Laying the rings along z instead of y would mirror them; the negated y makes it a
            // rotation.
            ring.emplace_back(point.x, section.w - point.y, section.x);
        }
    }
    // Sections may be listed from either end, but Skin needs them in rising order to face
    // outwards.
    if (sections.front().x > sections.back().x) std::ranges::reverse(rings);
    return SkinWithCaps(rings);
}

Solid Quad(glm::vec2 size) {
    glm::vec2 half = size / 2.0f;
    return {{{-half.x, -half.y, 0}, {half.x, -half.y, 0}, {half.x, half.y, 0}, {-half.x, half.y, 0}}};
}

void Deform(Solid& solid, glm::vec2 taper, glm::vec2 skew) {
    float bottom = std::numeric_limits<float>::max();
    float top = -bottom;
    for (const Face& face : solid) {
        for (glm::vec3 point : face) {
            bottom = std::min(bottom, point.y);
            top = std::max(top, point.y);
        }
    }
    // A flat or empty solid has no height to divide by.
    if (top <= bottom) return;
    solid = Moved(std::move(solid), [&](glm::vec3 point) {
        // 0 at the bottom, 1 at the top. Halfway up, a taper of 0.5 scales by 0.75 and a skew of
        // 0.2 shifts by 0.1.
        float share = (point.y - bottom) / (top - bottom);
        glm::vec2 across = glm::vec2(point.x, point.z) * glm::mix(glm::vec2(1), taper, share) + skew * share;
        return glm::vec3(across.x, point.y, across.y);
    });
}

}
