/*
 * Collects triangles with colour and texture coordinates, and cuts them down to half-planes or
 * angular slices. Shapes are appended as vertices plus indices into the shared vertex list, so an
 * index holds only until the mesh is cleared or cut. A cut rebuilds both lists from scratch, and a
 * slice is made of such cuts.
 */
#include "platform/canvas/mesh/ui_mesh.h"

#include "platform/base/errors.h"

namespace Engine {
namespace {

UiMesh::Vertex Between(const UiMesh::Vertex& from, const UiMesh::Vertex& to, float t) {
    return {Lerp(from.Position, to.Position, t), Lerp(from.Tint, to.Tint, t), Lerp(from.Uv, to.Uv, t), from.Kind,
            from.Swell};
}

// The unit vector a quarter turn anticlockwise from the direction: 0 degrees gives (0, 1).
Vector2 LeftOfAngle(float degrees) {
    return {-std::sin(degrees * DegreesToRadians), std::cos(degrees * DegreesToRadians)};
}

}

void UiMesh::Clear() {
    Vertices.clear();
    Indices.clear();
}

int UiMesh::AddVertex(const Vertex& vertex) {
    Vertices.push_back(vertex);
    return VertexCount() - 1;
}

void UiMesh::AddTriangle(int a, int b, int c) {
    for (const int index : {a, b, c}) {
        if (index < 0 || index >= VertexCount()) throw ArgumentOutOfRangeError("The mesh has no such vertex", "index");
    }
    Indices.insert(Indices.end(), {uint32_t(a), uint32_t(b), uint32_t(c)});
}

void UiMesh::AddQuad(int a, int b, int c, int d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void UiMesh::AddRect(const Rect& rect, Color tint, Paint kind, const Rect& uv) {
    const int first = VertexCount();
    for (const Vector2& corner : {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}) {
        AddVertex({rect.Min() + rect.Size() * corner, tint, uv.Min() + uv.Size() * corner, kind});
    }
    AddQuad(first, first + 1, first + 2, first + 3);
}

void UiMesh::Append(const UiMesh& other) {
    const auto offset = static_cast<uint32_t>(Vertices.size());
    Vertices.insert(Vertices.end(), other.Vertices.begin(), other.Vertices.end());
    for (const uint32_t index : other.Indices) Indices.push_back(index + offset);
}

void UiMesh::KeepSide(Vector2 point, Vector2 normal) {
    UiMesh kept;
    for (size_t triangle = 0; triangle < Indices.size(); triangle += 3) {
        const int first = kept.VertexCount();
        for (size_t edge = 0; edge < 3; ++edge) {
            const Vertex& from = Vertices[Indices[triangle + edge]];
            const Vertex& to = Vertices[Indices[triangle + (edge + 1) % 3]];
            const float fromDepth = Dot(from.Position - point, normal);
            const float toDepth = Dot(to.Position - point, normal);
            if (fromDepth > 0) kept.AddVertex(from);
            // An edge that crosses the line adds its crossing point: depths 3 and -1 give t = 3 /
            // 4. Exactly one depth is above 0 here, so the difference cannot be 0.
            if ((fromDepth > 0) != (toDepth > 0)) kept.AddVertex(Between(from, to, fromDepth / (fromDepth - toDepth)));
        }
        // The cut leaves either nothing or a convex polygon of three or four corners, which
        // becomes a fan around its first corner.
        for (int next = first + 2; next < kept.VertexCount(); ++next) kept.AddTriangle(first, next - 1, next);
    }
    *this = std::move(kept);
}

void UiMesh::KeepSector(Vector2 centre, float from, float sweep) {
    // More than a half turn is not convex, so two cuts cannot make it: 270 from 0 becomes the half
    // turn from 0 plus 90 from 180. The copy has to be taken before this mesh is cut.
    if (sweep > 180) {
        UiMesh rest = *this;
        rest.KeepSector(centre, from + 180, std::min(sweep - 180, 180.0f));
        KeepSide(centre, LeftOfAngle(from));
        Append(rest);
        return;
    }
    KeepSide(centre, LeftOfAngle(from));
    KeepSide(centre, -LeftOfAngle(from + sweep));
}

}
