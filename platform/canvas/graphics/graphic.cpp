/*
 * Rebuilds a graphic's mesh lazily, when it is asked for after a change.
 */
#include "platform/canvas/graphics/graphic.h"

#include "platform/assets/registry.h"
#include "platform/canvas/text/glyph_atlas.h"

namespace Engine {

REGISTER_ACTION(Graphic, SetColor)
REGISTER_ACTION(Graphic, SetAlpha)

void Graphic::SetColor(Color color) { Change(_color, color); }

const UiMesh& Graphic::CurrentMesh(float pixelsPerUnit) {
    // This comes before OnPopulateMesh, because PixelWidth reads the new scale from _builtFor.
    Change(_builtFor, {GetRectTransform().LocalRect(), pixelsPerUnit, GlyphAtlas::Shared().Generation()});
    if (std::exchange(_dirty, false)) OnPopulateMesh(_mesh);
    return _mesh;
}

}
