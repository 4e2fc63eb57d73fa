#pragma once

#include <span>

#include "platform/canvas/mesh/ui_mesh.h"
#include "platform/canvas/text/text_layout.h"

// Shapes without bitmaps. `feather` is the width over which an edge fades: one pixel smooths it, more make it glow.
namespace Engine::Shapes {

// The radius is cut to half the shorter side, so a large one gives a pill or a disc.
void AddPanel(UiMesh& mesh, const Rect& rect, float radius, Color tint, float feather);

// A band of `width` just inside the edge of such a panel.
void AddOutline(UiMesh& mesh, const Rect& rect, float radius, float width, Color tint, float feather);

// With mitred joins and square ends.
void AddPolyline(UiMesh& mesh, std::span<const Vector2> points, float width, Color tint, float feather);

// One letter or icon with its pen at `origin`.
void AddGlyph(UiMesh& mesh, const RichText::Character& character, Vector2 origin, Color tint);

// `align` runs from (0, 0) at the bottom left of the box to (1, 1) at its top right. A character's own colour keeps
// the opacity of `tint`.
void AddText(UiMesh& mesh, const TextLayout& text, const Rect& box, Vector2 align, Color tint);

}
