#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/base/event.h"
#include "platform/canvas/mesh/ui_mesh.h"

// An immediate-mode interface for debug tools, drawn over everything and worked with the mouse. Its coordinates are
// pixels from the TOP-left corner of the screen, or of the window being drawn. Call its functions from a handler of
// `Drawing`; those without a rectangle are laid out one below the other, or side by side in a row.
namespace Engine::Gui {

struct Style {
    Color Background{0, 0, 0, 0.55f};
    Color TextColor = Color::White();
    float FontSize = 16;
    Vector2 Align{0, 0.5f};  // from (0, 0) at the bottom left to (1, 1) at the top right
};

// Raised once a frame, after the late updates.
Event<>& Drawing();

Vector2 TextSize(std::string_view text, const Style& style = {});
Vector2 MousePosition();

// The next place of the layout. It is narrower than asked, down to `leastWidth`, where a window ends too soon.
Rect Reserve(Vector2 size, float leastWidth = 0);

void Box(const Rect& rect, const Style& style = {});
void Label(const Rect& rect, std::string_view text, const Style& style = {});
void Label(std::string_view text, const Style& style = {});
// True in the frame of a click.
bool Button(std::string_view text);
// Answers the text as edited.
std::string TextField(std::string text);

void Row(const std::function<void()>& content, bool boxed = false);
void Column(const std::function<void()>& content, bool boxed = false);

// Answers the rectangle, moved by whatever the window was dragged.
Rect Window(int id, Rect rect, const std::function<void()>& content, std::string_view title = {},
            const Style& style = {});
// Inside a window: the area by which it can be dragged.
void DragWindow(const Rect& area);

// What the last pass drew, in screen pixels from the bottom left.
const UiMesh& Picture();

}
