/*
 * Each Add works out a batch state, appends the mesh's vertices and then its triangles, which join
 * the last batch if the state is the same. Solid shapes and text in the plain look both draw with
 * the glyph atlas as their picture, which is what lets them share one. The constructor makes sure
 * that the atlas texture exists, and UploadGlyphs writes into it, so a writer must have been made
 * before glyphs are uploaded.
 */
#include "platform/canvas/draw/overlay_writer.h"

#include "platform/canvas/graphics/graphic.h"
#include "platform/canvas/text/glyph_atlas.h"
#include "platform/render/material.h"
#include "platform/render/screen.h"
#include "platform/render/texture.h"

namespace Engine {
namespace {

// An asset: a reset of the engine destroys it, and the next picture makes it again.
Ref<Texture> AtlasTexture;

const Texture& EnsureAtlasTexture() {
    if (AtlasTexture) return *AtlasTexture;
    AtlasTexture = Asset::Create<Texture>(Vector2Int(GlyphAtlas::Side), TextureFormat::Alpha8);
    // The atlas outlives the texture, so a new texture needs all of its rows again and not just
    // the latest glyphs.
    GlyphAtlas::Shared().MarkAllChanged();
    return *AtlasTexture;
}

// A batch that blurs the screen matches nothing, not even its equal, so each such item stays a
// batch of its own.
bool SameState(const OverlayBatch& a, const OverlayBatch& b) {
    return a.Picture == b.Picture && a.Look == b.Look && a.Scissor == b.Scissor && !a.BlursScreen && !b.BlursScreen;
}

// Rounds the edges and not the size, so that clips which share an edge still meet. From 10.4 with
// a width of 20.3, the edges are 10 and 31 and the width is 21.
glm::ivec4 ScissorOf(const Rect& clip) {
    const Vector2Int min(RoundToInt(clip.x), RoundToInt(clip.y));
    return {min, Vector2Int(RoundToInt(clip.Max().x), RoundToInt(clip.Max().y)) - min};
}

}

OverlayWriter::OverlayWriter(OverlayFrame& frame)
    : _frame(frame), _plain{.Picture = &EnsureAtlasTexture(), .Look = Material::Plain("Canvas").Get()} {}

OverlayBatch OverlayWriter::StateOf(const CanvasItem& item) const {
    OverlayBatch state = _plain;
    const Graphic& graphic = *item.Picture;
    if (item.Clip) state.Scissor = ScissorOf(*item.Clip);
    if (graphic.GetMaterial()) state.Look = graphic.GetMaterial().Get();
    state.BlursScreen = graphic.BlursScreen();
    return state;
}

void OverlayWriter::Add(const CanvasItem& item, const UiMesh& mesh) {
    if (mesh.Empty()) return;
    OverlayBatch state = StateOf(item);
    // The first vertex speaks for the whole mesh, so a mesh must not mix pictures with other kinds
    // of paint.
    const UiMesh::Paint paint = mesh.Vertices.front().Kind;
    const bool hasOwnLook = state.Look != _plain.Look;
    // Under a material of its own a solid shape gets the graphic's texture in place of the atlas.
    // Text keeps the atlas, which holds its glyphs.
    if (paint == UiMesh::Paint::Picture || (hasOwnLook && paint == UiMesh::Paint::Solid)) {
        state.Picture = item.Picture->MainTexture().Get();
    }

    const size_t firstVertex = _frame.Vertices.size();
    const Matrix4& toWorld = item.Rectangle->LocalToWorld();
    bool shows = false;
    for (const UiMesh::Vertex& vertex : mesh.Vertices) {
        const std::optional<Vector2> position = item.ToScreen(MultiplyPoint(toWorld, Vector3(vertex.Position, 0)));
        // One corner without a place on the screen drops the whole item. No index has been written
        // yet, so cutting the vertices back leaves nothing that points at them.
        if (!position) return _frame.Vertices.resize(firstVertex);
        AddVertex(vertex, *position, vertex.Tint * item.Tint);
        shows |= _frame.Vertices.back().Tint.a > 0;
        // A blurring item reads the screen behind it, so its coordinates become shares of the
        // screen: pixel 960 of 1920 gives 0.5.
        if (state.BlursScreen) _frame.Vertices.back().Uv = *position / Vector2(Screen::Size());
    }
    // The plain look's alpha is the tint's, so a wholly clear area, such as a touch zone, changes no pixel and would
    // cost a screen's worth of blending.
    if (!shows && state.Look == _plain.Look) return _frame.Vertices.resize(firstVertex);
    AddTriangles(mesh, state);
}

void OverlayWriter::Add(const UiMesh& mesh) {
    if (mesh.Empty()) return;
    for (const UiMesh::Vertex& vertex : mesh.Vertices) AddVertex(vertex, vertex.Position, vertex.Tint);
    AddTriangles(mesh, _plain);
}

void OverlayWriter::AddVertex(const UiMesh::Vertex& vertex, Vector2 position, Color tint) {
    _frame.Vertices.push_back(
        {position, vertex.Uv, {tint.r, tint.g, tint.b, tint.a}, {float(vertex.Kind), vertex.Swell, 0, 0}});
}

void OverlayWriter::AddTriangles(const UiMesh& mesh, OverlayBatch state) {
    state.FirstIndex = static_cast<uint32_t>(_frame.Indices.size());
    if (_frame.Batches.empty() || !SameState(_frame.Batches.back(), state)) _frame.Batches.push_back(state);
    _frame.Batches.back().IndexCount += static_cast<uint32_t>(mesh.Indices.size());
    // Relies on the mesh's vertices being the last ones appended. If the frame holds 100 after a
    // mesh of 4, its first is 96 and its index 2 becomes 98.
    const auto firstVertex = static_cast<uint32_t>(_frame.Vertices.size() - mesh.Vertices.size());
    for (const uint32_t index : mesh.Indices) _frame.Indices.push_back(firstVertex + index);
}

void OverlayWriter::UploadGlyphs() {
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    const auto [first, end] = atlas.TakeChangedRows();
    if (first >= end) return;
    // Whole rows are sent, one byte a texel. For rows 3 and 4 the bytes start at 3 * Side and the
    // rectangle is 2 high.
    AtlasTexture->SetBytes({0, first, GlyphAtlas::Side, end - first},
                           atlas.Texels().subspan(size_t(first) * GlyphAtlas::Side));
    AtlasTexture->Apply();
}

}
