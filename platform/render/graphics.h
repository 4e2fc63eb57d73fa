#pragma once

#include "platform/base/event.h"
#include "platform/render/bitmap.h"

namespace Engine {

class Camera;
class CameraPass;
class Renderer;
struct ScenePicture;

// Drawing as a whole. Without a device nothing is drawn, and all else works the same.
namespace Graphics {

// For the window, with its GL context current.
void OpenDevice();
void CloseDevice();

bool HasDevice();

// Whether an enabled camera may take in the renderer, grown by `margin` metres on every side, or the shadow that it
// may cast, as things stand now. Before the frame's poses are made, it tells what must be posed for the frame's
// picture. False without a device.
bool MayBeSeen(const Renderer& renderer, float margin);
int MaxTextureSize();

// Every enabled camera by ascending depth, then the overlay.
void DrawFrame();

// Draws a frame and reads it back. An error without a device.
Bitmap Capture();

// Of the last frame.
int DrawCalls();

// Raised when a camera has drawn everything else.
Event<Camera&, CameraPass&>& CameraFinished();

// What one camera sees, as RGBA; its background alone without a device.
Bitmap DrawToBitmap(Camera& camera, glm::ivec2 size, int samples = 0);
Bitmap DrawToBitmap(const ScenePicture& picture, glm::ivec2 size, int samples = 0);

}

}
