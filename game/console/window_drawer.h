// The base of immediate-mode debug windows that can be dragged by their top and resized by their bottom right corner.
#pragma once

#include <string>

#include "platform/canvas/gui/gui.h"

namespace GameCore::GameConsole {

namespace Interfaces {

class IWindowDrawer {
public:
    virtual ~IWindowDrawer() = default;

    virtual bool IsOpen() const = 0;
    virtual const std::string& DrawerName() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // From a handler of Gui::Drawing. It draws whether the window is open or not.
    virtual void Draw() = 0;
};

}

class WindowDrawerBase : public Interfaces::IWindowDrawer {
public:
    bool IsOpen() const override { return _isOpen; }
    const std::string& DrawerName() const override { return _DrawerName; }
    void Show() override { _isOpen = true; }
    void Hide() override { _isOpen = false; }
    void Draw() override;

    // In pixels from the top left.
    const Engine::Rect& WindowRect() const { return _windowRect; }

protected:
    WindowDrawerBase(int windowId, Engine::Vector2 center, Engine::Vector2 size, bool canDrag);

    virtual void DrawContent() = 0;
    virtual void FirstPostDraw() {}

    std::string _DrawerName;
    const int _WindowId;
    const float _ScreenWidth, _ScreenHeight;
    Engine::Gui::Style _DefaultWindowStyle{.Background = {0.3f, 0.3f, 0.3f, 0.6f}, .Align = {0.5f, 0.5f}};

private:
    void DrawWindow();
    void Resize();

    const bool _canDrag;
    Engine::Rect _windowRect;
    // The rectangle and the pointer when the resize began.
    Engine::Rect _resizeWindow;
    Engine::Vector2 _clickedPosition;
    bool _handleClicked = false;
    float _minWindowWidth = 200, _maxWindowWidth = _ScreenWidth;
    float _minWindowHeight = 200, _maxWindowHeight = _ScreenHeight;
    bool _firstDraw = true;
    bool _isOpen = false;
};

}
