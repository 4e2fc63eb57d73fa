#pragma once

#include "platform/base/event.h"
#include "platform/render/bitmap.h"

namespace Engine {

class Camera;
class CameraPass;
struct ScenePicture;

// Drawing as a whole. Without a device nothing is drawn, and all else works the same.
namespace Graphics {

// For the window, with its GL context current.
void OpenDevice();
void CloseDevice();

// For the drawing itself. Whether anything is drawn, and what may be seen, is `Audience`'s to say.
bool HasDevice();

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
