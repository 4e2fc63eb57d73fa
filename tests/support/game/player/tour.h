// Opens every screen that buttons lead to, then plays each mode, and looks every view over as it appears.
#pragma once

#include <set>

#include "tests/support/game/player/scripted_player.h"

namespace Testing {

class Tour : public Engine::Tracked {
public:
    // With `options.Shots`, each view is saved as a picture named by its key.
    Tour(PlayerOptions options, const std::string& languageCode);

    void Run();

    const std::set<std::string>& Seen() const { return _seen; }
    const std::set<std::string>& Faults() const { return _faults; }

private:
    struct Button {
        Engine::Ref<Engine::Node> Node;
        std::string View, Key;
    };

    static std::vector<Button> ButtonsWithinReach();

    void Explore();
    void Follow(const Button& button);
    void GoBack();
    void WatchViews();
    void Inspect(const Engine::Node& view);

    ScriptedPlayer _player;
    std::set<std::string> _seen, _faults;
    std::vector<std::vector<Button>> _way;
    std::map<std::string, int> _presses;
    std::map<std::string, float> _shownSince;
};

}
