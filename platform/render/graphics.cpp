/*
 * Runs drawing as a whole through `drawing`, which exists exactly while a device is open.
 * DrawFrame lets listeners compose the overlay, then fills the one shared ScenePicture for each
 * enabled camera and hands it to the device before the next camera refills it. Collecting also
 * tells drawables whether they were seen, and CamerasMaySee answers a like question for Audience
 * from bounds alone. Without a device, frames are skipped and bitmaps come back as plain
 * background.
 */
#include "platform/render/graphics.h"

#include <algorithm>
#include <optional>
#include <span>

#include "platform/base/audience.h"
#include "platform/base/errors.h"
#include "platform/base/loop.h"
#include "platform/render/camera.h"
#include "platform/render/debug_draw.h"
#include "platform/render/gl/device.h"
#include "platform/render/light.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/render/static_batches.h"

namespace Engine {

// A static inside the function is built at the first call, so listeners may subscribe from
// anywhere, whatever the order in which files are initialized.
Event<OverlayFrame&>& OverlayComposing() {
    static Event<OverlayFrame&> composing;
    return composing;
}

}

namespace Engine::Graphics {
namespace {

constexpr int TextureLimitWithoutDevice = 4096;
// How far along the light a moving caster's shadow is taken to reach. A caster out of view counts
// only if its box, stretched this far, comes into view.
constexpr float LongestMovingShadow = 4;

// All that exists only while there is something to draw with. The lists are kept to be filled again.
struct Drawing {
    // Declared first, so it is built before the other members and destroyed after them.
    Gl::Device Device;
    StaticBatches Scenery;
    std::vector<const MeshRenderer*> SceneryRenderers;
    ScenePicture Picture;
    OverlayFrame Overlay;
    int DrawCalls = 0;
};

std::unique_ptr<Drawing> drawing;

// The box that holds both the caster and its shifted copy: a height of 0 to 2 with a fall of 4
// straight down spans -4 to 2.
Extent WithShadow(const Extent& box, Vector3 fall) {
    Extent withShadow = box;
    withShadow.Add(Extent{box.Min + fall, box.Max + fall});
    return withShadow;
}

bool ShadowsDrawn(const Lighting& light) { return Quality::Current().ShadowMapSize > 0 && !light.ShadowArea.IsEmpty(); }

// By the same tests as drawing: the box in view, or for a moving caster where shadows are drawn the box and its
// shadow's reach.
bool AnySeen(std::span<const DrawItem> items, const Matrix4& viewProjection, const std::optional<Vector3>& fall) {
    // Without a fall, when no shadows are drawn, just the box itself counts.
    return std::ranges::any_of(items, [&](const DrawItem& item) {
        return item.Box.MayBeSeenBy(viewProjection) ||
               (item.MovingCaster && fall && WithShadow(item.Box, *fall).MayBeSeenBy(viewProjection));
    });
}

void CollectDrawables(ScenePicture& picture, LayerMask layers) {
    drawing->SceneryRenderers.clear();
    const Matrix4 viewProjection = picture.Visible.Eye.Projection * picture.Visible.Eye.View;
    std::optional<Vector3> fall;
    if (ShadowsDrawn(picture.Light)) fall = -picture.Light.ToSun * LongestMovingShadow;
    std::vector<DrawItem>& items = picture.Visible.Items;
    for (Drawable* drawable : Drawable::AllEnabled()) {
        const auto* mesh = dynamic_cast<const MeshRenderer*>(drawable);
        if (mesh && StaticBatches::Accepts(*mesh)) {
            // Taken before the layer test, so the batches do not depend on which camera is drawn;
            // Submit gets the layers instead.
            drawing->SceneryRenderers.push_back(mesh);
        } else if (layers.Contains(drawable->GetNode().Layer())) {
            // An index, since Submit may grow the list and move its items. Those from here on are
            // this drawable's own, and one of them in view is enough.
            const size_t first = items.size();
            drawable->Submit(picture.Visible);
            if (AnySeen(std::span(items).subspan(first), viewProjection, fall)) drawable->NoteSeen();
        }
    }
    drawing->Scenery.Update(drawing->SceneryRenderers);
    drawing->Scenery.Submit(picture, layers);
    DebugDraw::Submit(picture.Visible);
}

// Picks from the visible items, so it has to run after CollectDrawables.
void CollectMovingCasters(ScenePicture& picture) {
    const Matrix4 viewProjection = picture.Visible.Eye.Projection * picture.Visible.Eye.View;
    const Vector3 fall = -picture.Light.ToSun * LongestMovingShadow;
    for (const DrawItem& item : picture.Visible.Items) {
        if (item.MovingCaster && WithShadow(item.Box, fall).MayBeSeenBy(viewProjection))
            picture.MovingCasters.Items.push_back(item);
    }
}

// Returns the shared picture, which holds until the next call. Eye and light must be set before
// collecting, which culls by them. The Finished callback keeps a reference to the camera, so the
// camera must outlive the drawing.
const ScenePicture& PictureOf(Camera& camera, Vector2 size) {
    ScenePicture& picture = drawing->Picture;
    for (DrawList* list : {&picture.Visible, &picture.StaticCasters, &picture.MovingCasters}) list->Clear();
    picture.Visible.Eye = camera.ViewpointFor(size.x / size.y);
    picture.Light = CurrentLighting();
    picture.Clear = camera.Clear();
    picture.Background = ToVector(camera.Background());
    picture.Time = Time::Now();
    picture.Finished = [&camera](CameraPass& pass) { CameraFinished().Invoke(camera, pass); };
    CollectDrawables(picture, camera.CullingMask());
    CollectMovingCasters(picture);
    return picture;
}

Bitmap Filled(glm::ivec2 size, Vector4 color) {
    Bitmap bitmap(size, TextureFormat::Rgba8);
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) bitmap.Set(x, y, color);
    }
    return bitmap;
}

// By the same tests as drawing, of the cameras as they stand now, before the frame's picture.
bool CamerasMaySee(const Bounds& bounds, int layer, float margin) {
    // Extents are half sizes: 1 with a margin of 2 reaches 3 from the centre on each side.
    const Vector3 reach = bounds.extents + Vector3(margin);
    const Extent box{bounds.center - reach, bounds.center + reach};
    const Lighting light = CurrentLighting();
    // Bounds do not say whether their owner casts a shadow, so where shadows are drawn they are
    // all taken to.
    const Extent seen = ShadowsDrawn(light) ? WithShadow(box, -light.ToSun * LongestMovingShadow) : box;
    for (const Camera* camera : Camera::AllEnabled()) {
        if (!camera->CullingMask().Contains(layer)) continue;
        const Viewpoint eye = camera->ViewpointFor(camera->Aspect());
        if (seen.MayBeSeenBy(eye.Projection * eye.View)) return true;
    }
    return false;
}

}

void OpenDevice() {
    if (drawing) throw InvalidOperationError("The graphics device is open already");
    drawing = std::make_unique<Drawing>();
    // Set once the device stands, so a constructor that throws leaves Audience as it was.
    Audience::SetSight(&CamerasMaySee);
}

void CloseDevice() {
    drawing.reset();
    Audience::SetSight(nullptr);
}

bool HasDevice() { return drawing != nullptr; }

int MaxTextureSize() { return drawing ? drawing->Device.MaxTextureSize() : TextureLimitWithoutDevice; }

void DrawFrame() {
    if (!drawing) return;
    OverlayFrame& overlay = drawing->Overlay;
    // Emptied first, as the overlay is kept from frame to frame and listeners would otherwise find
    // the last one's content.
    overlay.Vertices.clear();
    overlay.Indices.clear();
    overlay.Batches.clear();
    OverlayComposing().Invoke(overlay);

    std::vector<Camera*> cameras = Camera::AllEnabled();
    // Sorts a copy of the list; cameras of equal depth keep their order in it.
    std::ranges::stable_sort(cameras, {}, &Camera::Depth);
    drawing->Device.BeginFrame(Screen::Size(), Quality::Current());
    for (Camera* camera : cameras) drawing->Device.DrawScene(PictureOf(*camera, Screen::Size()));
    drawing->DrawCalls = drawing->Device.FinishFrame(overlay);
}

// Draws a whole new frame, so the overlay and camera events are raised again.
Bitmap Capture() {
    if (!drawing) throw InvalidOperationError("There is no picture to capture: nothing is being drawn");
    DrawFrame();
    return drawing->Device.ReadScreen();
}

int DrawCalls() { return drawing ? drawing->DrawCalls : 0; }

Event<Camera&, CameraPass&>& CameraFinished() {
    static Event<Camera&, CameraPass&> finished;
    return finished;
}

Bitmap DrawToBitmap(Camera& camera, glm::ivec2 size, int samples) {
    // Checked ahead of the device, so a bad size fails the same way with or without one, and
    // before PictureOf divides by the height.
    if (size.x < 1 || size.y < 1) throw ArgumentOutOfRangeError("A picture needs a size above zero", "size");
    if (!drawing) return Filled(size, ToVector(camera.Background()));
    return DrawToBitmap(PictureOf(camera, size), size, samples);
}

Bitmap DrawToBitmap(const ScenePicture& picture, glm::ivec2 size, int samples) {
    return drawing ? drawing->Device.DrawToBitmap(picture, size, samples) : Filled(size, picture.Background);
}

}
