#pragma once

#include "platform/canvas/canvas_items.h"
#include "platform/canvas/mesh/ui_mesh.h"
#include "platform/render/overlay.h"

namespace Engine {

// Appends canvas meshes to a frame's overlay. Panels, icons and text share a batch until a mask, a picture or a
// material comes between.
class OverlayWriter {
public:
    explicit OverlayWriter(OverlayFrame& frame);

    void Add(const CanvasItem& item, const UiMesh& mesh);
    // A mesh whose positions are screen pixels already.
    void Add(const UiMesh& mesh);

    // Sends the glyphs that the meshes added to the atlas.
    static void UploadGlyphs();

private:
    OverlayBatch StateOf(const CanvasItem& item) const;
    void AddVertex(const UiMesh::Vertex& vertex, Vector2 position, Color tint);
    void AddTriangles(const UiMesh& mesh, OverlayBatch state);

    OverlayFrame& _frame;
    OverlayBatch _plain;
};

}
