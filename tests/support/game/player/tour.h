// Plays each mode and opens every screen that buttons lead to, then those that take more than one press, and looks
// every view over as it appears. A view of the screens tables that the tour never saw is a fault.
#pragma once

#include <set>

#include "platform/render/bitmap.h"

#include "tests/support/game/player/scripted_player.h"

namespace Testing {

class Tour : public Engine::Tracked {
public:
    // With `options.Shots`, each view is saved as a picture named by its key.
    Tour(PlayerOptions options, const std::string& languageCode);

    void Run();

    const std::set<std::string>& Seen() const { return _seen; }
    const std::set<std::string>& Faults() const { return _faults; }

    // The views that the shipped game never shows, by the reason.
    static const std::map<std::string, std::string>& NeverShown();

private:
    struct Button {
        Engine::Ref<Engine::Node> Node;
        std::string View, Key;
    };

    static std::vector<Button> ButtonsWithinReach();
    static bool IsUnderTheOptions(const std::string& view);

    void Explore();
    void Follow(const Button& button);
    void GoBack();
    void Go(const std::string& view, const std::string& key, int index = 0);
    void Close(const std::string& view);
    void AskToLeaveTheMatch();
    void VisitTheRest();
    void Recolour(const std::string& category);
    void SetAPassword();
    void OpenTheConsole();
    void ChooseARegion();
    void FindUnreached();
    void WatchViews();
    bool HasSettled(const Engine::Node& view, float shownFor);
    void Inspect(const Engine::Node& view, bool settled = true);

    std::string _shots;
    ScriptedPlayer _player;
    std::set<std::string> _seen, _faults;
    std::vector<std::vector<Button>> _way;
    std::map<std::string, int> _presses;
    std::map<std::string, float> _shownSince;
    // What a view looked like when it came, kept in case it goes before it settles.
    std::map<std::string, Engine::Bitmap> _arrivals;
    // Settled views that wait for what lies over them to go.
    std::set<std::string> _covered;
    // How each view that waits to be pictured stood in the last frame.
    std::map<std::string, std::vector<float>> _poses;
};

}
