// A player of the real game who has only what a person has: the screen, a finger, the mouse and the keys. It reads the
// game's state to know where things are, but changes it through input alone.
#pragma once

#include <functional>
#include <map>

#include "game/app/project/application.h"
#include "platform/base/clock.h"
#include "platform/base/errors.h"
#include "platform/base/loop.h"
#include "platform/di/project_context.h"
#include "platform/render/bitmap.h"
#include "platform/scene/node.h"
#include "platform/window/window.h"

namespace Testing {

struct PlayerOptions {
    GameLayer::ApplicationOptions Game;
    std::int64_t Seed = 1;
    bool RealTime = false;
    // With a folder, pictures are drawn and saved there.
    std::string Shots;
    glm::ivec2 ScreenSize{1280, 720};

    // Changes to every mode's rules; 0 keeps the mode's own.
    int Participants = 0;
    int Humans = 0;
    int Seconds = 0;
    // Whether a team may take a capture point, which ends its round.
    bool Captures = true;

    // Told when a match reaches the lobby, "loading", "round" or "result", and whether this player is then the master.
    std::function<void(std::string_view stage, bool isMaster)> Reached;
};

struct MatchReport {
    std::string ToJson() const;

    std::string Mode, Room;
    int Humans = 0, Participants = 0;
    std::map<std::string, int> Kills;
    int Paid = 0, Money = 0, Errors = 0;
    double GameSeconds = 0, CpuMsPerGameSecond = 0, FrameMsP99 = 0, BytesSentPerSecond = 0, RssMb = 0;
    double ReliableMessagesPerSecond = 0, UnreliableMessagesPerSecond = 0;
    // The longest that a living bot stood in one place, outside a capture point.
    double LongestBotIdleSeconds = 0;
    // How long avatars lived that died during a round: the bots', and the player's own.
    std::vector<float> BotLives, PlayerLives;
};

// Every wait throws when it stalls, and when the game logs an error that was not allowed.
class ScriptedPlayer : public Engine::Tracked {
public:
    explicit ScriptedPlayer(PlayerOptions options = {});

    // From the start to the main menu; a new player gives a name and takes the first kit.
    void ReachMenu();
    // From the main menu, through the lobby, the match and the reward, back to the main menu.
    MatchReport PlayMatch(const std::string& modeKey);
    // From the main menu until the player's avatar can move.
    void EnterMatch(const std::string& modeKey);

    // From a running match to the main menu.
    MatchReport FinishMatch();

    // Those that are fully shown, from the lowest layer up. Each is named by its key.
    static std::vector<Engine::Ref<Engine::Node>> Views();
    // Those that can be seen at all: shown, coming or going.
    static std::vector<Engine::Ref<Engine::Node>> ViewsInSight();
    // Whether a tap on the middle of the control would work it.
    static bool IsWithinReach(Engine::Node& control);
    static Engine::Ref<Engine::Node> View(std::string_view viewKey);
    // The view's button of that bind key; of several, `index` picks one.
    static Engine::Ref<Engine::Node> Button(std::string_view viewKey, const std::string& bindKey, int index = 0);
    Engine::Node& AwaitView(const std::string& viewKey, float mostSeconds = 30);
    // Taps the view's button of that bind key, once nothing covers it. Of several, `index` picks one.
    void Press(const std::string& viewKey, const std::string& bindKey, int index = 0);
    // Replaces the text of the view's input field.
    void Type(const std::string& viewKey, const std::string& text, int index = 0);

    void Await(const std::string& what, const std::function<bool()>& done, float mostSeconds = 30);
    void Wait(float seconds);
    // Saves what the screen shows, or a picture taken before, under the name.
    void Picture(const std::string& name);
    void Picture(const std::string& name, const Engine::Bitmap& picture);
    // The digest of each picture saved, by its name, as the file holds it: a name saved again holds the newest.
    const std::map<std::string, std::string>& Pictures() const { return _pictures; }
    // Where everything in a view stands and how opaque it is. Two alike in a row mean that its animations have ended.
    static std::vector<float> PoseOf(const Engine::Node& view);
    static bool IsStill(const std::vector<float>& before, const std::vector<float>& now);

    template <class T>
    static T& Get() {
        return Di::ProjectContext::Root().Resolve<T>();
    }

    bool AllowsErrors = false;
    // Errors that the game logs by design, for something that the player did wrong, are let pass.
    std::function<bool(const std::string&)> Excuses;
    // After each frame, but for those inside a tap or a keystroke.
    Engine::Event<> Stepped;

private:
    void Step();
    void Tap(const std::string& what, const std::function<Engine::Ref<Engine::Node>()>& find);
    void JoinLobby(const std::string& modeKey);
    void SelectMode(const std::string& modeKey);
    MatchReport Fight();
    bool HasSettled(std::string_view viewKey, std::vector<float>& lastPose) const;
    void Reach(std::string_view stage) const;

    PlayerOptions _options;
    Engine::Window _window;
    std::optional<GameLayer::Application> _game;
    std::vector<std::string> _errors;
    int _matchesPlayed = 0;
    std::map<std::string, std::string> _pictures;
};

}
