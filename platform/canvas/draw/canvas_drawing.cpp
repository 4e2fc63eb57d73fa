// Puts the canvases, and over them the debug interface, into every picture that is drawn.

#include "platform/base/log.h"
#include "platform/canvas/draw/overlay_writer.h"
#include "platform/canvas/graphics/graphic.h"
#include "platform/canvas/gui/gui.h"

namespace Engine {
namespace {

// Tested before CurrentMesh is asked for, so hidden items cost no mesh.
bool CanBeSeen(const CanvasItem& item) {
    if (!item.Picture || !(item.Tint.a > 0)) return false;
    if (!item.Clip) return true;
    return item.Clip->width > 0 && item.Clip->height > 0 && item.Clip->Overlaps(item.ScreenBounds());
}

void DrawCanvases(OverlayFrame& frame) {
    static std::vector<CanvasItem> items;
    CollectCanvasItems(items);
    if (items.empty() && Gui::Picture().Empty()) return;

    OverlayWriter writer(frame);
    for (const CanvasItem& item : items) {
        if (CanBeSeen(item)) Guarded([&] { writer.Add(item, item.Picture->CurrentMesh(item.PixelsPerUnit)); });
    }
    writer.Add(Gui::Picture());
    // Has to follow the meshes, since making them can add glyphs, and the writer's constructor,
    // which makes the texture that is written here.
    OverlayWriter::UploadGlyphs();
}

class CanvasDrawing : public Tracked {
public:
    CanvasDrawing() { OverlayComposing().Add(this, DrawCanvases); }
};

// Its construction at program start is what hooks the drawing into the overlay.
const CanvasDrawing canvasDrawing;

}
}
