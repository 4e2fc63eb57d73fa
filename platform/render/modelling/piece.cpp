/*
 * Turns a tree of pieces into a mesh with one submesh. A recursive walk joins each piece's place
 * and finish to those of its parent, once for each repeat and mirrored side, then moves the faces
 * of its shape into model space and adds them as triangle fans. A model that a piece refers to is
 * walked like its inner pieces. Commit checks the whole at the end.
 */
#include "platform/render/modelling/piece.h"

#include <array>
#include <map>

#include "platform/base/errors.h"
#include "platform/render/mesh.h"
#include "platform/render/modelling/solid.h"
#include "platform/render/property_block.h"

namespace Engine::Modelling {
namespace {

constexpr int MaxGroupNesting = 16;
constexpr float DefaultGloss = 0.15f;
constexpr float SmoothingCosine = 0.6f;  // faces that meet more sharply keep their edge
constexpr int FewestDistantSides = 4;
constexpr float SmallestDistantPiece = 0.05f;  // metres, along its longest side

// The outer finish has already been filled from its own parent, so a value reaches down any number
// of levels and the nearest one wins. A value of 0 or false counts as given and is not replaced.
Finish Inherit(Finish own, const Finish& outer) {
    auto fill = [](auto& value, const auto& from) {
        if (!value) value = from;
    };
    fill(own.color, outer.color);
    fill(own.base, outer.base);
    fill(own.cell, outer.cell);
    fill(own.glow, outer.glow);
    fill(own.gloss, outer.gloss);
    fill(own.plates, outer.plates);
    fill(own.smooth, outer.smooth);
    fill(own.joint, outer.joint);
    return own;
}

void Require(bool condition, const char* complaint) {
    if (!condition) throw InvalidDataError(complaint);
}

Solid ShapeOf(const Piece& piece, Detail detail) {
    Require(piece.sides >= 3, "A round piece needs at least 3 sides");
    if (detail == Detail::Distant && (piece.bevel > 0 || piece.sides > FewestDistantSides)) {
        Piece lighter = piece;
        lighter.bevel = 0;
        // Halves the sides, but not below 4 unless the piece had fewer: 12 become 6, 6 become 4,
        // and 3 stay 3.
        lighter.sides = std::max(std::min(piece.sides, FewestDistantSides), piece.sides / 2);
        return ShapeOf(lighter, Detail::Full);
    }
    Require(piece.plate.empty() || piece.plate.size() >= 3, "A plate needs at least 3 points");
    Require(piece.profile.empty() || piece.profile.size() >= 3, "A profile needs at least 3 points");
    Require(piece.lathe.size() != 1 && piece.hull.size() != 1, "A lathe or a hull needs at least 2 entries");

    std::vector<Solid> shapes;
    if (piece.box) shapes.push_back(Box(*piece.box, piece.bevel));
    if (piece.wedge) shapes.push_back(Wedge(*piece.wedge, piece.bevel));
    if (piece.cylinder) shapes.push_back(Cylinder(piece.cylinder->x, piece.cylinder->y, piece.bevel, piece.sides));
    if (piece.cone) shapes.push_back(Cone(piece.cone->x, piece.cone->y, piece.sides));
    if (piece.capsule) shapes.push_back(Capsule(piece.capsule->x, piece.capsule->y, piece.sides));
    if (piece.sphere) shapes.push_back(Sphere(*piece.sphere, piece.sides));
    if (piece.ring) shapes.push_back(Ring(piece.ring->x, piece.ring->y, piece.ring->z, piece.sides));
    if (piece.quad) shapes.push_back(Quad(*piece.quad));
    if (!piece.plate.empty()) shapes.push_back(Plate(piece.plate, piece.thickness, piece.bevel));
    if (!piece.profile.empty()) shapes.push_back(Profile(piece.profile, piece.thickness, piece.bevel));
    if (!piece.lathe.empty()) shapes.push_back(Lathe(piece.lathe, piece.sides));
    if (!piece.hull.empty()) shapes.push_back(Hull(piece.hull, piece.chamfer));
    Require(shapes.size() <= 1, "A piece has more than one shape");
    // A piece without a shape is still of use as a group: it has no faces, but places the pieces
    // inside it.
    if (shapes.empty()) return {};
    Deform(shapes.front(), piece.taper, piece.skew);
    return shapes.front();
}

Quaternion TurnOnto(ShapeAxis axis) {
    // Takes y onto the chosen axis: -90 degrees about z leads to x, 90 degrees about x leads to z.
    return axis == ShapeAxis::x ? Euler(0, 0, -90) : axis == ShapeAxis::z ? Euler(90, 0, 0) : Euler(0, 0, 0);
}

// Changes the first match only. A name with neither word is its own other side, which suits joints
// on the middle line.
std::string OtherSide(std::string joint) {
    if (size_t at = joint.find("Right"); at != joint.npos) return joint.replace(at, 5, "Left");
    if (size_t at = joint.find("Left"); at != joint.npos) return joint.replace(at, 4, "Right");
    return joint;
}

// The two axes along a face, the second pointing up it where it has an up.
Vector2 AlongFace(Vector3 point, Vector3 normal) {
    // Up is nearly parallel to such a normal, and the cross product below would have no steady
    // direction.
    if (std::abs(normal.y) > 0.99f) return {point.x, point.z};
    Vector3 across = Normalized(Cross(Axis::Up, normal));
    return {Dot(point, across), Dot(point, Cross(normal, across))};
}

// The normals of the faces of one solid that meet in each of its corners.
class Corners {
public:
    explicit Corners(const Solid& solid) {
        for (const Face& face : solid) {
            for (Vector3 point : face) _normals[KeyOf(point)].push_back(NormalOf(face));
        }
    }

    // The point must be a corner of the solid given to the constructor, or the lookup throws. At
    // the corner of a box the other faces have a cosine of 0: a limit of 0.6 leaves each face its
    // own normal, while -1 lets all three count.
    Vector3 Mean(Vector3 point, Vector3 normal, float leastCosine) const {
        Vector3 sum{};
        for (Vector3 other : _normals.at(KeyOf(point))) {
            if (Dot(other, normal) >= leastCosine) sum += other;
        }
        // Opposite normals cancel out, as on the two sides of a thin sheet, and leave nothing to
        // normalize.
        return SqrLength(sum) > 1e-6f ? Normalized(sum) : normal;
    }

private:
    using Key = std::array<int, 3>;
    // Rounds to a tenth of a millimetre, so that corners which differ by a small calculation error
    // share a key.
    static Key KeyOf(Vector3 point) {
        return {RoundToInt(point.x * 1e4), RoundToInt(point.y * 1e4), RoundToInt(point.z * 1e4)};
    }

    std::map<Key, std::vector<Vector3>> _normals;
};

// Good for one model, since Build moves the mesh out.
class Composer {
public:
    struct Place {
        Matrix4 Matrix{1};
        Finish Look;
        // Turned over by mirrored copies, not by a negative scale; a mirror within a mirror
        // cancels it. It decides whether a joint's name is swapped for that of the other side.
        bool Mirrored = false;
        int Nesting = 0;
    };

    // Starting with the joints of the full model gives a distant one the same indices, even when
    // pieces that use them are dropped.
    Composer(Detail detail, const std::vector<std::string>& joints) : _detail(detail) { _mesh.Joints = joints; }

    MeshData Build(const Piece& piece) {
        _mesh.SubMeshes.resize(1);
        AddRepeats(piece, {});
        _mesh.Commit();
        return std::move(_mesh);
    }

private:
    void AddRepeats(const Piece& piece, const Place& outer) {
        // A model can refer back to itself through others, which only the depth reveals; plain
        // groups count towards the same limit.
        Require(outer.Nesting < MaxGroupNesting, "A model contains itself");
        const Solid shape = ShapeOf(piece, _detail);
        for (int side = 0; side < (piece.mirror ? 2 : 1); ++side) {
            for (int index = 0; index < piece.repeat; ++index) {
                auto count = static_cast<float>(index);
                // The mirror is outermost, so it reflects the steps as well: with step (1, 0, 0)
                // and 3 repeats, the copies stand at x = 0, 1, 2 and at 0, -1, -2.
                Matrix4 copy = Trs({}, Euler(0, 0, 0), {side ? -1 : 1, 1, 1}) *
                               Trs(piece.step * count, Euler(0, piece.spin * count, 0), Vector3(1));
                // The piece's own place lies within the spin, so copies can form a ring: at (1, 0,
                // 0), with spin 90 and 4 repeats, they stand on four sides of the y axis.
                Place place{outer.Matrix * copy * Trs(piece.at, Euler(piece.turn), piece.scale),
                            Inherit(piece, outer.Look), outer.Mirrored != (side == 1), outer.Nesting + 1};
                AddSolid(piece, shape, place);
                if (piece.model) AddRepeats(piece.model->Pieces(), place);
                for (const Piece& inner : piece.pieces) AddRepeats(inner, place);
            }
        }
    }

    void AddSolid(const Piece& piece, Solid solid, const Place& place) {
        const Solid unplaced = solid;
        Matrix4 matrix = place.Matrix * Trs({}, TurnOnto(piece.axis), Vector3(1));
        // A reflecting matrix would turn the faces inside out, so their corners are reversed to
        // keep them facing outwards.
        bool insideOut = glm::determinant(matrix) < 0;
        Extent extent;
        for (Face& face : solid) {
            for (Vector3& point : face) extent.Add(point = MultiplyPoint(matrix, point));
            if (insideOut) std::ranges::reverse(face);
        }
        // Measured after placing, so that scale counts. Small pieces that glow are kept.
        if (_detail == Detail::Distant && IsSmall(extent) && !(place.Look.glow.value_or(0) > 0)) return;

        // Made from the placed faces, because the lookups below use their points and normals.
        const Corners corners(solid);
        const Finish& look = place.Look;
        Vertex vertex = Painted(look, place.Mirrored);
        for (const Face& face : solid) {
            Vector3 normal = NormalOf(face);
            // Has to precede the face's vertices, as it takes the present vertex count for the
            // first corner.
            AddFan(face.size());
            for (size_t i = 0; i < face.size(); ++i) {
                vertex.Position = face[i];
                vertex.Normal = look.smooth.value_or(false) ? corners.Mean(face[i], normal, SmoothingCosine) : normal;
                // Takes in all the faces at the corner, so that even faces with a hard edge
                // between them share a direction here.
                vertex.Outward = corners.Mean(face[i], normal, -1) * 127.0f;
                // Height runs from the lowest to the highest point of the placed solid, so the
                // fade stays upright however the piece is turned.
                if (look.base) vertex.Paint = FadedPaint(look, InverseLerp(extent.Min.y, extent.Max.y, face[i].y));
                if (vertex.Surface.w) {
                    // Measured in model space, so the pattern keeps its scale on pieces of any
                    // size: with plates 0.5, a point 2 along the face lies at 4.
                    vertex.Uv = AlongFace(face[i], normal) / *look.plates;
                } else if (piece.quad && !vertex.Surface.y) {
                    // Corner i of a reversed quad was corner 3 - i before. A coordinate of half
                    // the quad's size gives 1, and minus half gives 0.
                    vertex.Uv = Vector2(unplaced[0][insideOut ? 3 - i : i]) / *piece.quad + 0.5f;
                }
                _mesh.Vertices.push_back(vertex);
            }
        }
    }

    static bool IsSmall(const Extent& extent) {
        Vector3 size = extent.Size();
        return std::max({size.x, size.y, size.z}) < SmallestDistantPiece;
    }

    Vertex Painted(const Finish& look, bool mirrored) {
        int cell = look.cell.value_or(-1);
        Require(cell < RecolorCells.x * RecolorCells.y, "A recolour cell lies between 0 and 7");
        // Cells and plates both need the texture coordinates, and a cell takes precedence.
        bool plated = cell < 0 && look.plates.value_or(0) > 0;
        Vertex vertex;
        vertex.Paint = FadedPaint(look, 1);
        vertex.Surface = ToBytes({look.glow.value_or(0), cell >= 0, look.gloss.value_or(DefaultGloss), plated});
        if (cell >= 0)
            vertex.Uv = (Vector2(cell % RecolorCells.x, cell / RecolorCells.x) + 0.5f) / Vector2(RecolorCells);
        if (look.joint) vertex.Joint = JointIndex(mirrored ? OtherSide(*look.joint) : *look.joint);
        return vertex;
    }

    static glm::u8vec4 FadedPaint(const Finish& look, float height) {
        Color top = look.color.value_or(Color::White());
        return ToBytes(ToVector(Lerp(look.base.value_or(top), top, height)));
    }

    // The empty name comes first, so that index 0 is the root. The index fits a byte because
    // Commit refuses more than 32 joints.
    uint8_t JointIndex(const std::string& name) {
        if (_mesh.Joints.empty()) _mesh.Joints.emplace_back();
        auto found = std::ranges::find(_mesh.Joints, name);
        if (found == _mesh.Joints.end()) found = _mesh.Joints.insert(found, name);
        return static_cast<uint8_t>(found - _mesh.Joints.begin());
    }

    // The triangles of the convex face whose corners are added next.
    void AddFan(size_t corners) {
        auto first = static_cast<uint32_t>(_mesh.Vertices.size());
        std::vector<uint32_t>& indices = _mesh.SubMeshes.front().Indices;
        // A face of n corners gives n - 2 triangles: a quad that starts at vertex 8 gives 8, 9, 10
        // and 8, 10, 11.
        for (uint32_t i = 2; i < corners; ++i) indices.insert(indices.end(), {first, first + i - 1, first + i});
    }

    Detail _detail;
    MeshData _mesh;
};

}

MeshData Compose(const Piece& piece, Detail detail, const std::vector<std::string>& joints) {
    return Composer(detail, joints).Build(piece);
}

}
