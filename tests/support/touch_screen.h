/*
 * Shows a template on a canvas and plays touches, keys and text into it by feeding events to the
 * engine's input and stepping the loop. Taps and drags are built from single touches, each of
 * which takes one frame. Positions are in screen pixels, and a node can be tapped by its centre,
 * so Show has to lay it out first.
 */
#pragma once

#include <string>

#include "platform/assets/content.h"
#include "platform/assets/instantiate.h"
#include "platform/base/loop.h"
#include "platform/canvas/canvas.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"

// Works canvases through the same door as a window does. Every gesture steps the frames that it takes.
namespace TouchScreen {

using Engine::Vector2;

// A template under a new canvas, laid out. On the default screen one unit is one pixel.
inline Engine::Ref<Engine::Node> Show(std::string_view yaml, Engine::Vector2Int screen = {1920, 1080}) {
    Engine::Screen::SetSize(screen);
    Engine::Node& canvas = Engine::RectTransform::Create("Canvas").GetNode();
    canvas.AddComponent<Engine::Canvas>();
    const std::string path = "views/test_" + std::to_string(canvas.InstanceId());
    // The added first line bases every template on a rectangle, so a test need not give its root a
    // RectTransform. Both texts must be there before the template is instantiated.
    Engine::Content::AddText(path, "use: test_rectangle\n" + std::string(yaml));
    Engine::Content::AddText("views/test_rectangle", "RectTransform: {}");
    const Engine::Ref<Engine::Node> root = Engine::InstantiateContent(path, canvas);
    Engine::Loop::Step();
    return root;
}

inline Engine::Rect ScreenRectOf(const Engine::Node& node) {
    // Corners 0 and 2 lie diagonally opposite, so they are enough to span the rectangle.
    const auto corners = Engine::RectTransform::Of(node)->WorldCorners();
    return Engine::Rect::FromMinMax(corners[0], corners[2]);
}

inline Vector2 CentreOf(const Engine::Node& node) { return ScreenRectOf(node).Center(); }

inline void Touch(int finger, Engine::TouchPhase phase, Vector2 at) {
    Engine::Input::Feed(Engine::TouchEvent{finger, phase, at});
    Engine::Loop::Step();
}

inline void Down(Vector2 at, int finger = 0) { Touch(finger, Engine::TouchPhase::Began, at); }
inline void Move(Vector2 to, int finger = 0) { Touch(finger, Engine::TouchPhase::Moved, to); }
inline void Up(Vector2 at, int finger = 0) { Touch(finger, Engine::TouchPhase::Ended, at); }

inline void Tap(Vector2 at) {
    Down(at);
    Up(at);
}

inline void Tap(const Engine::Node& node) { Tap(CentreOf(node)); }

// With 5 frames the finger moves to 0.2, 0.4, 0.6, 0.8 and 1.0 of the way, so it is already at the
// target when it lifts. The whole drag takes 7 frames.
inline void Drag(Vector2 from, Vector2 to, int frames = 5) {
    Down(from);
    for (int frame = 1; frame <= frames; ++frame) Move(Engine::Lerp(from, to, float(frame) / float(frames)));
    Up(to);
}

// Both events fall in the same frame, so the key is never held across frames.
inline void Press(Engine::Key key) {
    Engine::Input::Feed(Engine::KeyEvent{key, true});
    Engine::Input::Feed(Engine::KeyEvent{key, false});
    Engine::Loop::Step();
}

inline void Type(std::string text) {
    Engine::Input::Feed(Engine::TextEvent{std::move(text)});
    Engine::Loop::Step();
}

}
