/*
 * Draws one immediate-mode window per call and keeps its rectangle between calls. Draw hands
 * _windowRect to the GUI, which calls back into DrawWindow and returns the rectangle to keep, and
 * Resize then changes its width and height.
 */
#include "game/console/window_drawer.h"

#include "platform/input/input.h"
#include "platform/render/screen.h"

namespace GameCore::GameConsole {

// The rectangle is kept by its top left corner: center (400, 300) with size (200, 100) starts at
// (300, 250). The screen size read here also fixes the largest window size for good.
WindowDrawerBase::WindowDrawerBase(int windowId, Engine::Vector2 center, Engine::Vector2 size, bool canDrag)
    : _WindowId(windowId),
      _ScreenWidth(static_cast<float>(Engine::Screen::Width())),
      _ScreenHeight(static_cast<float>(Engine::Screen::Height())),
      _canDrag(canDrag),
      _windowRect{center.x - size.x / 2, center.y - size.y / 2, size.x, size.y} {}

void WindowDrawerBase::Draw() {
    _windowRect = Engine::Gui::Window(
        _WindowId, _windowRect, [this] { DrawWindow(); }, "", _DefaultWindowStyle);
    // Afterwards, or the window's answer would undo it.
    Resize();
}

void WindowDrawerBase::DrawWindow() {
    constexpr float DragStripHeight = 20;
    Engine::Gui::Box({0, 0, _windowRect.width, _windowRect.height});
    DrawContent();
    // The flag is cleared before the hook runs, so the hook is called once at most.
    if (std::exchange(_firstDraw, false)) FirstPostDraw();
    if (_canDrag) Engine::Gui::DragWindow({0, 0, _windowRect.width, DragStripHeight});
}

void WindowDrawerBase::Resize() {
    namespace Input = Engine::Input;
    constexpr float HandleSize = 25;
    // Mouse y counts up from the bottom, window y down from the top: on a screen 1080 high, 1000
    // becomes 80.
    const Engine::Vector2 pointer(Input::MousePosition().x,
                                  static_cast<float>(Engine::Screen::Height()) - Input::MousePosition().y);
    const Engine::Rect handle = Engine::Rect::FromMinMax(_windowRect.Max() - HandleSize, _windowRect.Max());
    if (Input::Pressed(Engine::Key::MouseLeft) && handle.Contains(pointer)) {
        _handleClicked = true;
        _clickedPosition = pointer;
        _resizeWindow = _windowRect;
    }
    if (!Input::Held(Engine::Key::MouseLeft)) _handleClicked = false;
    if (!_handleClicked) return;

    // Measured from the start of the drag, not from the last frame, so movement beyond a limit is
    // not lost: from width 300, 150 to the left gives 150, held at 200, and 30 back gives 180,
    // still 200.
    const Engine::Vector2 size = _resizeWindow.Size() + pointer - _clickedPosition;
    _windowRect.width = Engine::Clamp(size.x, _minWindowWidth, _maxWindowWidth);
    _windowRect.height = Engine::Clamp(size.y, _minWindowHeight, _maxWindowHeight);
}

}
