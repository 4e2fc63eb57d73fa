#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/maths.h"

namespace Engine {

// The triangles of one graphic, in its own rectangle's space.
class UiMesh {
public:
    // What a vertex's colour is multiplied by. content/shaders/canvas.glsl knows the numbers.
    enum class Paint : uint8_t { Solid = 0, Glyph = 1, Picture = 2 };

    struct Vertex {
        Vector2 Position{};
        Color Tint;
        Vector2 Uv{};
        Paint Kind = Paint::Picture;
        float Swell = 0;  // how far a glyph grows beyond its outline, from 0 to 0.5
    };

    void Clear();
    bool Empty() const { return Indices.empty(); }
    int VertexCount() const { return static_cast<int>(Vertices.size()); }

    // Both answer the new vertex's index.
    int AddVertex(const Vertex& vertex);
    int AddVertex(Vector2 position, Color tint, Vector2 uv) { return AddVertex({position, tint, uv}); }

    void AddTriangle(int a, int b, int c);
    void AddQuad(int a, int b, int c, int d);
    void AddRect(const Rect& rect, Color tint, Paint kind = Paint::Solid, const Rect& uv = {0, 0, 1, 1});
    void Append(const UiMesh& other);

    // Cuts away everything behind the line through `point`, seen along `normal`.
    void KeepSide(Vector2 point, Vector2 normal);

    // Keeps the slice about `centre` that starts at the angle `from` and turns anticlockwise by `sweep`.
    void KeepSector(Vector2 centre, float from, float sweep);

    std::vector<Vertex> Vertices;
    std::vector<uint32_t> Indices;
};

}
