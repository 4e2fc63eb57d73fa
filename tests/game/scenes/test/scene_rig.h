// The game opened on one development scene, as "--scene" does it.
#pragma once

#include <gmock/gmock.h>

#include "game/app/project/application.h"
#include "platform/scene/scene.h"
#include "tests/support/game/ui_rig.h"
#include "tests/support/log_capture.h"

namespace Testing {

// Starts the game on a named scene and drives it by fed input and simulated time; what the scene
// shows is then read by node path. Each rig is a running game of its own, so tests end one before
// they start another.
class SceneRig {
public:
    // Setting PICTURES to anything, even to nothing, turns drawing on. The half second lets the
    // scene start up.
    explicit SceneRig(const std::string& name, bool drawn = std::getenv("PICTURES"))
        : _window({.Mode = drawn ? Engine::WindowMode::Offscreen : Engine::WindowMode::None}),
          _application({.Server = {}, .Profile = {}, .DevelopmentScene = name}) {
        Engine::Loop::RunFor(0.5f);
    }

    // The first active node whose path ends so.
    static Engine::Node& Node(const std::string& path) {
        for (const auto& transform : Engine::FindComponents<Engine::Transform>()) {
            // The added slashes make whole names match: "Eye" finds "Stand/Eye" but not
            // "Stand/LargeEye".
            if (("/" + transform->GetNode().Path()).ends_with("/" + path)) return transform->GetNode();
        }
        throw Engine::KeyNotFoundError("The scene has no node " + path);
    }

    static Engine::Vector3 Position(const std::string& path) { return Node(path).GetTransform().Position(); }
    static std::vector<std::string> Texts(const std::string& path) { return UiRig::Texts(Node(path)); }

    static void Press(Engine::Key key, float thenWait = 0) {
        TouchScreen::Press(key);
        Engine::Loop::RunFor(thenWait);
    }

    static void Hold(Engine::Key key, float seconds) {
        Engine::Input::Feed(Engine::KeyEvent{key, true});
        Engine::Loop::RunFor(seconds);
        Engine::Input::Feed(Engine::KeyEvent{key, false});
        // One more step lets the scene notice the release.
        Engine::Loop::Step();
    }

    // Declared first, so it listens before the window and the application start and until both are
    // gone.
    LogCapture Log;

private:
    Engine::Window _window;
    GameLayer::Application _application;
};

}
