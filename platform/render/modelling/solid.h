#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <vector>

// The primitives that models are composed from, as lists of flat polygons around their own origin.
namespace Engine::Modelling {

// A convex polygon whose corners run clockwise when seen from outside.
using Face = std::vector<glm::vec3>;
using Solid = std::vector<Face>;

// The outward normal; zero for a face without area.
glm::vec3 NormalOf(const Face& face);

Solid Box(glm::vec3 size, float bevel);

// A ramp that rises towards +z.
Solid Wedge(glm::vec3 size, float bevel);

// An outline of (x, z) points, convex or not, raised to a thickness along y.
Solid Plate(std::span<const glm::vec2> outline, float thickness, float bevel);

// An outline of (z, y) points, as seen from the side, given a thickness along x.
Solid Profile(std::span<const glm::vec2> outline, float thickness, float bevel);

// A line of (radius, y) points from bottom to top, turned around y. Ends off the axis get caps unless they meet.
Solid Lathe(std::span<const glm::vec2> line, int sides);

Solid Cylinder(float radius, float height, float bevel, int sides);
Solid Cone(float radius, float height, int sides);
Solid Sphere(float radius, int sides);

// `height` includes the two round ends.
Solid Capsule(float radius, float height, int sides);

// A flat ring around y: `width` from its outer edge inwards.
Solid Ring(float radius, float width, float height, int sides);

// A body along z through cross-sections (z, width, height, y). `chamfer` is the share of each that its corners lose.
Solid Hull(std::span<const glm::vec4> sections, float chamfer);

// One face in the xy plane that looks towards +z.
Solid Quad(glm::vec2 size);

// Scales the top by `taper` and shifts it by `skew`, both in x and z; the bottom stays.
void Deform(Solid& solid, glm::vec2 taper, glm::vec2 skew);

}
