// Plays each mode and opens every screen that buttons lead to, then those that take more than one press, and looks
// every view over as it appears. A view is seen once it draws something, and what it is there for has come: a view of
// the screens tables that the tour never saw is a fault, as are two pictures alike.
#pragma once

#include <set>

#include "platform/render/bitmap.h"

#include "tests/support/game/player/scripted_player.h"

namespace Testing {

class Tour : public Engine::Tracked {
public:
    // With `options.Shots`, each view is saved as a picture named by its key. Without `dragsAnItem`, the dragged icon
    // never comes.
    Tour(PlayerOptions options, const std::string& languageCode, bool dragsAnItem = true);

    void Run();

    const std::set<std::string>& Seen() const { return _seen; }
    const std::set<std::string>& Faults() const { return _faults; }
    // The digest of each picture, by its name.
    const std::map<std::string, std::string>& Pictures() const { return _player.Pictures(); }

    // A fault for each two pictures that are the same, named by both.
    static std::vector<std::string> FindAlike(const std::map<std::string, std::string>& pictures);

    // The views that the shipped game never shows, by the reason.
    static const std::map<std::string, std::string>& NeverShown();

private:
    struct Button {
        Engine::Ref<Engine::Node> Node;
        std::string View, Key;
    };

    static std::vector<Button> ButtonsWithinReach();
    // Where each view draws, by its name.
    using Areas = std::map<std::string, Engine::Rect>;

    static bool IsCovered(const std::string& view, const Areas& areas);

    bool HasSeenAFight() const;
    void DragAnItem();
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
    void BeInvitedBy(const std::string& name);
    void FindUnreached();
    void WatchViews();
    static bool HasItsContent(const Engine::Node& view);
    bool HasSettled(const Engine::Node& view, float drawnFor, const Engine::Rect& area);
    Engine::Bitmap PictureOf(const Engine::Rect& area) const;
    void Inspect(const Engine::Node& view, bool settled = true);

    std::string _shots;
    bool _dragsAnItem;
    ScriptedPlayer _player;
    std::set<std::string> _seen, _faults;
    std::vector<std::vector<Button>> _way;
    std::map<std::string, int> _presses;
    std::map<std::string, float> _shownSince;
    // Since when each view that waits to be seen has drawn something without a break.
    std::map<std::string, float> _drawnSince;
    // Views that were shown, and drew nothing then.
    std::set<std::string> _blank;
    // What a view looked like when it came, or first drew something, kept in case it goes before it settles.
    std::map<std::string, Engine::Bitmap> _arrivals;
    // Settled views that wait for what lies over them to go.
    std::set<std::string> _covered;
    // How each view that waits to be pictured stood in the last frame.
    std::map<std::string, std::vector<float>> _poses;
};

}
