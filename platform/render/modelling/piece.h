#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/enum_names.h"
#include "platform/base/maths.h"
#include "platform/base/stored.h"
#include "platform/base/tracked.h"
#include "platform/render/mesh_data.h"

namespace Engine {
class Mesh;
}

namespace Engine::Modelling {

// The block of colours that the cells of a recoloured model point into.
constexpr Vector2Int RecolorCells{4, 2};

// Which way a round shape's own y points.
enum class ShapeAxis { x, y, z };
ENUM_NAMES(ShapeAxis, x, y, z)

// How a surface looks and what it moves with. What a piece does not say, it takes from the group around it.
struct Finish {
    std::optional<Color> color;
    std::optional<Color> base;  // the colour at the piece's lowest point, which fades upwards into `color`
    std::optional<int> cell;    // of the 4 x 2 recolour block; -1: none
    std::optional<float> glow;
    std::optional<float> gloss;
    std::optional<float> plates;  // the size of the plates that the faces are tiled with; 0: none
    std::optional<bool> smooth;
    std::optional<std::string> joint;

    STORED_FIELDS(color, base, cell, glow, gloss, plates, smooth, joint)
};

// One entry of a model: a primitive, another model, or a group of pieces. docs/areas/render.md lists the keys.
struct Piece : Finish {
    std::optional<Vector3> box, wedge;
    std::optional<Vector2> cylinder, cone, capsule;  // radius, height
    std::optional<float> sphere;
    std::optional<Vector3> ring;  // radius, width, height
    std::optional<Vector2> quad;
    std::vector<Vector2> plate, profile, lathe;
    std::vector<Vector4> hull;
    Ref<Mesh> model;
    std::vector<Piece> pieces;

    float bevel = 0;
    float thickness = 0.1f;
    float chamfer = 0.28f;
    int sides = 12;
    Vector2 taper{1, 1};
    Vector2 skew{};
    ShapeAxis axis = ShapeAxis::y;

    Vector3 at{};
    Vector3 turn{};
    Vector3 scale{1, 1, 1};
    int repeat = 1;
    Vector3 step{};       // between repeats
    float spin = 0;       // degrees about the group's y between repeats
    bool mirror = false;  // once more across x; there "Right" in a joint's name becomes "Left"

    STORED_FIELDS_WITH(Finish, box, wedge, cylinder, cone, capsule, sphere, ring, quad, plate, profile, lathe, hull,
                       model, pieces, bevel, thickness, chamfer, sides, taper, skew, axis, at, turn, scale, repeat,
                       step, spin, mirror)
};

// How closely a model is built. `Distant` is for where it covers a small part of the screen: round pieces get half
// their sides (at least 4), bevels go, and pieces smaller than a few centimetres that do not glow are left out.
enum class Detail { Full, Distant };

// One submesh of all that the piece holds. A piece that makes no sense is an InvalidDataError. `joints` come first in
// the mesh's list, in their order, so that a distant model can share the skeleton of the full one.
MeshData Compose(const Piece& piece, Detail detail = Detail::Full, const std::vector<std::string>& joints = {});

}
