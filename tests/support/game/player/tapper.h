// Taps, holds, drags and types at random on whatever the screen shows, through the same pointers and keys as a person,
// on the virtual clock. It fails on an error in the log and on a screen that cannot be left: one whose views stay the
// same for longer than anything but a match should last.
#pragma once

#include <deque>
#include <random>
#include <set>

#include "tests/support/game/player/scripted_player.h"

namespace Testing {

struct TapperReport {
    // Matches entered, and those seen to their result.
    int Actions = 0, Matches = 0, Finished = 0;
    double GameSeconds = 0;
    // Every view that was fully shown.
    std::set<std::string> Views;
    // Empty when there was none.
    std::string Fault;
};

class Tapper {
public:
    explicit Tapper(PlayerOptions options);

    // Acts until this much game time has passed, or until the first fault.
    TapperReport Run(float gameSeconds);
    // The last actions, the oldest first, with their game times.
    const std::deque<std::string>& Trail() const { return _trail; }

private:
    struct Control {
        Engine::Ref<Engine::Node> Node;
        std::string Name;
    };

    static std::vector<Control> ControlsWithinReach();
    static Engine::Vector2 AnyPoint(std::mt19937& dice);

    void Act();
    void TapControl(const Control& control);
    void TypeInto(const Control& control);
    void Hold(Engine::Vector2 at);
    void Look(float leastSeconds, float mostSeconds);
    void Wait(float seconds);
    void Note(const std::string& action);
    // Counts, and throws on a screen without a way out.
    void Watch(TapperReport& report);
    void SeekAWayOut();

    ScriptedPlayer _player;
    std::mt19937 _dice;
    std::deque<std::string> _trail;
    std::string _shown;
    float _shownSince = 0;
    bool _sawResult = false, _inArena = false;
    int _actions = 0;
};

}
