#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

namespace Engine {

enum class WindowMode {
    Shown,      // a resizable window on the display
    Offscreen,  // drawn when Graphics::Capture asks
    None        // nothing is drawn; the screen has its size, and everything else runs
};

struct WindowOptions {
    WindowMode Mode = WindowMode::Shown;
    glm::ivec2 Size{1280, 720};
    std::string Title;
    bool Fullscreen = false;
};

// The game's place on the desktop. While it lives, the screen has its size and the graphics device is open.
// There is one at a time. A shown window joins the player loop: it feeds the input layer, draws every frame, and
// quits the loop when it is closed.
class Window {
public:
    // Raises a NotSupportedError that says what is missing when there is no display or no OpenGL ES 3.
    explicit Window(const WindowOptions& options);
    ~Window();

private:
    class Surface;
    std::unique_ptr<Surface> _surface;
};

}
