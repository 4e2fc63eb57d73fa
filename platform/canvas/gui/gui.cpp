/*
 * Rebuilds the whole interface each frame: RunPass clears the picture and raises Drawing, and what
 * the handlers call then reserves a place, draws it and reads the mouse in one go. Places come
 * from the current group, whose cursor moves on past each of them; Nest and Window put in a group
 * of their own and bring the outer one back. Rectangles stay relative to the current area until
 * OnScreen turns them into screen pixels. Texts and window rectangles belong to the caller, who
 * hands them in and takes the answer for the next frame.
 */
#include "platform/canvas/gui/gui.h"

#include "platform/base/errors.h"
#include "platform/base/loop.h"
#include "platform/base/text.h"
#include "platform/canvas/alignment.h"
#include "platform/canvas/mesh/shapes.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"

namespace Engine::Gui {
namespace {

constexpr float Gap = 4;
constexpr Vector2 ControlPadding{8, 3};
constexpr float FieldWidth = 180;
constexpr Color ControlColor{0.25f, 0.27f, 0.32f, 0.95f};
constexpr Color ActiveControlColor{0.16f, 0.42f, 0.62f, 0.95f};

// A row or a column being filled.
struct Group {
    UiAxis Along = Vertical;
    Vector2 Cursor{Gap};
    Vector2 End{0};
};

struct GuiState {
    UiMesh Picture;
    Group Current;
    Rect Area;  // the screen, or the window being drawn
    std::optional<int> WindowId, DraggedWindow;
    int FieldCount = 0;
    std::optional<int> FocusedField;  // fields are told apart by their order
};

GuiState TheGui;

// Flips the rectangle as well as moving it, since the screen counts up from the bottom. On a
// screen 600 high, with the area at y 100, a rectangle at y 10 and 20 high gets its lower edge at
// 600 - 110 - 20 = 470.
Rect OnScreen(const Rect& rect) {
    const Vector2 corner = TheGui.Area.Min() + rect.Min();
    return {corner.x, float(Screen::Height()) - corner.y - rect.height, rect.width, rect.height};
}

TextLayout LayOut(std::string_view text, const Style& style) {
    return {RichText::Parse(text, {.Size = style.FontSize}, false), {style.FontSize}};
}

bool PressedIn(const Rect& rect) { return OnScreen(rect).Contains(Input::Mouse().PressPosition); }

// Only the group's own axis moves on: in a column, a rectangle ending at y 26 puts the next one at
// 30, with x unchanged.
void Occupy(const Rect& rect) {
    Group& group = TheGui.Current;
    group.Cursor[group.Along] = rect.Max()[group.Along] + Gap;
    group.End = glm::max(group.End, rect.Max());
}

// The box's size is known only after its content, which is therefore drawn aside and laid over it.
void Nest(UiAxis along, const std::function<void()>& content, bool boxed) {
    const Vector2 start = TheGui.Current.Cursor, padding(boxed ? Gap : 0);
    const Group outer = std::exchange(TheGui.Current, {along, start + padding, start});
    UiMesh inside;
    std::swap(inside, TheGui.Picture);
    content();
    std::swap(inside, TheGui.Picture);

    // The outer group has to be back before Occupy, which must move its cursor and not the inner
    // one.
    const Rect rect = Rect::FromMinMax(start, std::exchange(TheGui.Current, outer).End + padding);
    if (boxed) Box(rect);
    TheGui.Picture.Append(inside);
    Occupy(rect);
}

std::string Edited(std::string text) {
    for (const Keystroke& stroke : Input::Keystrokes()) {
        text += stroke.Text;
        if (stroke.Code != Key::Backspace || text.empty()) continue;
        std::u32string points = ToCodePoints(text);
        // Taking a code point rather than a byte removes a letter of several bytes whole.
        points.pop_back();
        text = FromCodePoints(points);
    }
    return text;
}

void Focus(std::optional<int> field) {
    if (std::exchange(TheGui.FocusedField, field) != field) Input::SetTextEntryActive(field.has_value());
}

void RunPass() {
    TheGui.Picture.Clear();
    TheGui.Current = {};
    TheGui.Area = {0, 0, float(Screen::Width()), float(Screen::Height())};
    TheGui.WindowId.reset();
    if (Input::Mouse().Began || TheGui.FocusedField >= std::exchange(TheGui.FieldCount, 0)) Focus(std::nullopt);
    Drawing().Invoke();
    // Comes after the handlers, so that a window still takes the mouse movement of the frame in
    // which the button is let go.
    if (!Input::Mouse().Held) TheGui.DraggedWindow.reset();
}

const Loop::System guiSystem(Phase::Layout, RunPass, 70);
const ResetHook resetGui([] { TheGui = {}; });

}

Event<>& Drawing() {
    static Event<> drawing;
    return drawing;
}

Vector2 TextSize(std::string_view text, const Style& style) {
    return {LayOut(text, style).Size().x, std::max(LayOut(text, style).Size().y, LayOut(" ", style).Size().y)};
}

Vector2 MousePosition() {
    return Vector2(Input::MousePosition().x, float(Screen::Height()) - Input::MousePosition().y) - TheGui.Area.Min();
}

Rect Reserve(Vector2 size, float leastWidth) {
    const Vector2 at = TheGui.Current.Cursor;
    // In an area 200 wide, a cursor at 4 leaves 192 of a requested 300. Past the right edge the
    // room is negative and leastWidth takes over. The height is not cut.
    const Rect rect{at.x, at.y, std::max(std::min(size.x, TheGui.Area.width - Gap - at.x), leastWidth), size.y};
    Occupy(rect);
    return rect;
}

void Box(const Rect& rect, const Style& style) { TheGui.Picture.AddRect(OnScreen(rect), style.Background); }

void Label(const Rect& rect, std::string_view text, const Style& style) {
    Shapes::AddText(TheGui.Picture, LayOut(text, style), OnScreen(rect), style.Align, style.TextColor);
}

void Label(std::string_view text, const Style& style) { Label(Reserve(TextSize(text, style)), text, style); }

bool Button(std::string_view text) {
    const Rect rect = Reserve(TextSize(text) + 2.0f * ControlPadding);
    // Press and pointer must both be on the button, so a press begun elsewhere, or dragged off
    // before the release, is no click.
    const bool aimedAt = PressedIn(rect) && rect.Contains(MousePosition());
    Box(rect, {aimedAt && Input::Mouse().Held ? ActiveControlColor : ControlColor});
    Label(rect, text, {.Align = Vector2(0.5f)});
    return aimedAt && Input::Mouse().Ended;
}

std::string TextField(std::string text) {
    const int field = TheGui.FieldCount++;
    // Measured before this frame's keystrokes, so the field grows once the caller hands the longer
    // text back.
    const Rect rect = Reserve(glm::max(TextSize(text), Vector2(FieldWidth, 0)) + 2.0f * ControlPadding);
    if (Input::Mouse().Began && PressedIn(rect)) Focus(field);
    const bool focused = TheGui.FocusedField == field;
    if (focused) text = Edited(std::move(text));
    Box(rect, {focused ? ActiveControlColor : ControlColor});
    Label(Rect::FromMinMax(rect.Min() + ControlPadding, rect.Max() - ControlPadding), focused ? text + "|" : text);
    return text;
}

void Row(const std::function<void()>& content, bool boxed) { Nest(Horizontal, content, boxed); }
void Column(const std::function<void()>& content, bool boxed) { Nest(Vertical, content, boxed); }

Rect Window(int id, Rect rect, const std::function<void()>& content, std::string_view title, const Style& style) {
    if (TheGui.DraggedWindow == id) {
        rect.x += Input::Mouse().Delta.x;
        rect.y -= Input::Mouse().Delta.y;
    }
    Box(rect, style);
    const Rect outerArea = std::exchange(TheGui.Area, rect);
    // The outer group returns untouched, so a window takes up no room in the layout around it.
    const Group outerGroup = std::exchange(TheGui.Current, {});
    TheGui.WindowId = id;
    if (!title.empty()) Label(Reserve({rect.width, TextSize(title, style).y}), title, style);
    content();
    TheGui.WindowId.reset();
    TheGui.Current = outerGroup;
    TheGui.Area = outerArea;
    return rect;
}

void DragWindow(const Rect& area) {
    if (!TheGui.WindowId) throw InvalidOperationError("Only a window can be dragged");
    // Window has already read DraggedWindow by now, so the movement starts with the next frame.
    if (Input::Mouse().Began && PressedIn(area)) TheGui.DraggedWindow = TheGui.WindowId;
}

const UiMesh& Picture() { return TheGui.Picture; }

}
