/*
 * Drives a whole game from a test: it lays changed rules over the content, starts the game, then
 * finds views by name and taps them through the touch screen. ScriptedPlayer is the hub. Its
 * public calls chain into menu, lobby, fight and reward, and they all advance the game through
 * Step, directly or by way of Await, Wait and Tap, so an error that the game logged surfaces in
 * whichever wait runs next. Fight measures the match while a Fighter plays it, and FinishMatch
 * adds the money to the same MatchReport. Views are looked up through a cache shared by the whole
 * file, so all lookups belong on one thread. The menu must be reached before a match is entered,
 * and a match entered before it is finished.
 */
#include "tests/support/game/player/scripted_player.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include "game/app/scene_loading/i_scene_loader.h"
#include "game/data/root_data_context.h"
#include "game/data/store/inventory_money_data_context.h"
#include "game/gameplay/modes/configs/game_mode_info.h"
#include "game/gameplay/modes/statistics/game_statistics.h"
#include "game/network/session/session_controller.h"
#include "game/network/session/session_data_context.h"
#include "game/settings/data/resources_data_context.h"
#include "game/settings/local/language_manager.h"
#include "game/ui/binding/binders/button_binder.h"
#include "platform/audio/audio_source.h"
#include "platform/base/audience.h"
#include "platform/base/digest.h"
#include "platform/base/files.h"
#include "platform/base/json/value.h"
#include "platform/base/random.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/controls/button.h"
#include "platform/canvas/controls/input_field.h"
#include "platform/canvas/events/event_system.h"
#include "platform/canvas/graphics/graphic.h"
#include "platform/canvas/graphics/label.h"
#include "platform/online/rooms/room_client.h"
#include "platform/render/graphics.h"
#include "platform/scene/scene.h"
#include "tests/support/game/player/fighter.h"
#include "tests/support/touch_screen.h"

namespace Testing {

using Engine::Node;
using Engine::Ref;
using GameCore::Network::Sessions::Interfaces::ISessionDataContext;
using GameCore::SceneControllers::ISceneLoader;

namespace {

// Counts processor time, not time gone by, so a thread that sleeps or waits adds nothing. The
// caller picks the clock: the whole process or this thread alone. 2 s and 500,000,000 ns give
// 2500.
double CpuMilliseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The second number in statm is the resident set, counted in pages. With pages of 4096 bytes,
// 25600 of them give 100.
double ResidentMegabytes() {
    double size = 0, pages = 0;
    std::ifstream("/proc/self/statm") >> size >> pages;
    return pages * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Takes its own copy to sort. The index stays below the size: of 200 values it is 198, the second
// largest, and of 100 or fewer it is the last, so a short run reports its worst frame.
double Percentile99(std::vector<double> values) {
    if (values.empty()) return 0;
    std::ranges::sort(values);
    return values[values.size() * 99 / 100];
}

// Lays the options over the table of modes, before the game reads it.
void ChangeRules(const PlayerOptions& options) {
    // The new table takes the name of the stock one and builds on it by `use`, so whatever is not
    // written here keeps its stock value. With Humans 2 and Participants 4, team_deathmatch gets
    // minPlayers 2, maxPlayers 4 and maxBotCount 4; with both at 0 its lobbyConfig stays empty.
    std::string rules = "use: /stock_modes\ndata:\n";
    for (const std::string mode : {"deathmatch", "team_deathmatch", "capture_point"}) {
        std::string lobby;
        if (options.Humans) lobby += Engine::Format("minPlayers: {0}, ", options.Humans);
        if (options.Participants) lobby += Engine::Format("maxPlayers: {0}, maxBotCount: {0}, ", options.Participants);
        // Only deathmatch gets a list of teams, one for each participant: 3 participants make
        // teams '1', '2' and '3'. The team modes keep their own teams however many take part.
        if (options.Participants && mode == "deathmatch") {
            lobby += "teams: [";
            for (int team = 1; team <= options.Participants; ++team)
                lobby += Engine::Format("{{teamName: '{0}', teamColor: '#4FC3F7'}}, ", team);
            lobby += "]";
        }
        // A set length also cuts the match to a single round, so Seconds bounds the fighting as a
        // whole and not each of several rounds.
        const std::string game =
            options.Seconds ? Engine::Format("bestOf: 1, roundsDuration: {0}", options.Seconds) : "";
        rules += "  " + mode + ": {lobbyConfig: {" + lobby + "}, gameConfig: {" + game + "}}\n";
    }
    // The stock file is read from the folder and added under a second name, because its own name
    // is about to be taken by the text that refers to it.
    Engine::Content::AddText("stock_modes",
                             Engine::ReadFile(Engine::ContentFolder() + "/tables/game_modes.yaml").value());
    Engine::Content::AddText("tables/game_modes", rules);
    if (options.Captures) return;
    // A lead on the point that no round is long enough for.
    Engine::Content::AddText("stock_objectives",
                             Engine::ReadFile(Engine::ContentFolder() + "/tables/game_objectives.yaml").value());
    Engine::Content::AddText("tables/game_objectives",
                             "use: /stock_objectives\ndata:\n  capture_point: {maxObjectiveValue: 1000000}\n");
}

// The views that each root canvas holds in its layers' containers, with their groups. The player asks for views
// several times a frame, and what a canvas holds changes far less often: what is kept here stands while the canvas's
// branch keeps its shape, which covers its nodes and their components, and while its layers keep their name. Whether
// a view is active and how opaque its group is are read at each asking.
struct CanvasViews {
    // Plain pointers, good only while the canvas's shape version is the one they were gathered at.
    // ViewsOf checks that before it hands them out.
    struct Held {
        Node* View;
        const Engine::CanvasGroup* Group;
    };

    const Node* Root = nullptr;
    uint64_t Shape = 0;
    const Node* Layers = nullptr;
    std::vector<Held> Views;
};

// Kept for the life of the process and shared by all lookups. Entries of canvases that are gone
// are dropped in VisitViews, not when the canvas goes.
std::vector<CanvasViews> knownViews;

// Returns the kept entry, filled anew if the shape has moved on. The reference points into
// knownViews, so it lasts only until another root is added or old ones are erased.
const CanvasViews& ViewsOf(const Node& root) {
    auto known = std::ranges::find(knownViews, &root, &CanvasViews::Root);
    if (known == knownViews.end()) known = knownViews.insert(knownViews.end(), {.Root = &root});
    // The shape is compared first, and that order matters: after a change, the kept Layers pointer
    // may lead to a node that is gone, and must not be asked for its name.
    if (known->Shape == root.ShapeVersion() && (!known->Layers || known->Layers->Name() == "Layers")) return *known;
    known->Shape = root.ShapeVersion();
    known->Layers = root.Find("Layers").Get();
    known->Views.clear();
    // A canvas without such a node is kept with no views, and is not searched again until its
    // shape changes.
    if (!known->Layers) return *known;
    // Views sit three levels below the Layers node: layer, container, view. Following the children
    // in order is what gives callers the views from the lowest layer up.
    for (const Node* layer : known->Layers->Children()) {
        for (const Node* container : layer->Children()) {
            for (Node* view : container->Children())
                known->Views.push_back({view, view->GetComponent<Engine::CanvasGroup>().Get()});
        }
    }
    return *known;
}

// Fully shown views, or also those that come or go, from the lowest layer up, until `visit` answers true.
template <class Visit>
void VisitViews(Visit visit, bool alsoFading = false) {
    const std::vector<Engine::Canvas*>& roots = Engine::Canvas::Roots();
    // Up to eight surplus entries are tolerated, so the sweep does not run at each lookup. It
    // compares addresses only and never reads a root that may be gone.
    if (knownViews.size() > roots.size() + 8) {
        std::erase_if(knownViews, [&](const CanvasViews& known) {
            return std::ranges::none_of(roots,
                                        [&](const Engine::Canvas* root) { return &root->GetNode() == known.Root; });
        });
    }
    for (Engine::Canvas* canvas : roots) {
        for (const auto& [view, group] : ViewsOf(canvas->GetNode()).Views) {
            // A view without a group counts as fully shown. With one, its opacity must be exactly
            // 1, so a view at 0.99 is still fading and is passed over unless alsoFading is set.
            const bool shown = !group || group->Alpha() == 1 || (alsoFading && group->Alpha() > 0);
            if (view->ActiveInHierarchy() && shown && visit(*view)) return;
        }
    }
}

// Each name brings its own leading space, so the list follows "Shown:" directly, and nothing
// follows it when no view is shown.
std::string ShownViews() {
    std::string names;
    for (const auto& view : ScriptedPlayer::Views()) names += " " + view->Name();
    return names;
}

// From the moment the map's scene is there, while the players wait for each other to load.
bool IsArenaLoaded() {
    // The arena is known by elimination: any loaded scene whose name is none of these four counts
    // as one. A further scene outside the matches would have to be added here.
    return std::ranges::any_of(Engine::Scene::Loaded(), [](const Engine::Scene& scene) {
        const std::string name = scene.Name();
        return name != "Preloader" && name != "Menu" && name != "Lobby" && name != Engine::Scene::Persistent().Name();
    });
}

int MoneyOfPlayer() {
    return ScriptedPlayer::Get<GameLayer::DataContexts::DataContext>().InventoryMoneyDataContext().Money();
}

}

std::string MatchReport::ToJson() const {
    Json::Value kills = Json::Value::Object({});
    for (const auto& [user, count] : Kills) kills[user] = count;
    // Two decimals: 16.6667 becomes 1666.67, then 1667, then 16.67.
    const auto rounded = [](double value) { return std::round(value * 100) / 100; };
    // How many died, how many of them within 3 and within 10 seconds of appearing, and the median life. Three seconds
    // leave room for little more than one fight: those died at or near where they appeared.
    const auto lives = [&](std::vector<float> seconds) {
        // The list came in by value, so sorting it leaves the report's own order alone. The median
        // below relies on this sort.
        std::ranges::sort(seconds);
        const auto within = [&](float limit) {
            // The limit itself is outside: a life of exactly 3 seconds is not within 3. A life of
            // 2 seconds counts in both the 3 and the 10 second figures.
            return static_cast<int>(std::ranges::count_if(seconds, [&](float life) { return life < limit; }));
        };
        // For an even count the median is the upper of the two middle lives: 2, 5, 9 and 20 give
        // 9. No deaths give 0, without touching the empty list.
        return Json::Value::Object({{"deaths", static_cast<int>(seconds.size())},
                                    {"within_3_s", within(3)},
                                    {"within_10_s", within(10)},
                                    {"median_s", seconds.empty() ? 0.0 : rounded(seconds[seconds.size() / 2])}});
    };
    return Json::Value::Object({{"mode", Mode},
                                {"room", Room},
                                {"humans", Humans},
                                {"participants", Participants},
                                {"kills", kills},
                                {"paid", Paid},
                                {"money", Money},
                                {"errors", Errors},
                                {"game_seconds", rounded(GameSeconds)},
                                {"cpu_ms_per_game_second", rounded(CpuMsPerGameSecond)},
                                {"frame_ms_p99", rounded(FrameMsP99)},
                                {"bytes_sent_per_second", rounded(BytesSentPerSecond)},
                                {"reliable_messages_per_second", rounded(ReliableMessagesPerSecond)},
                                {"unreliable_messages_per_second", rounded(UnreliableMessagesPerSecond)},
                                {"rss_mb", rounded(RssMb)},
                                {"longest_bot_idle_seconds", rounded(LongestBotIdleSeconds)},
                                {"bot_lives", lives(BotLives)},
                                {"player_lives", lives(PlayerLives)}})
        .ToString();
}

// The order in the body matters. The log is listened to before the game exists, so errors from its
// start are caught; clock, seed and rules are set before it too. That is why _game is an optional
// filled last and not built in the initialiser list.
ScriptedPlayer::ScriptedPlayer(PlayerOptions options)
    : _options(std::move(options)),
      _window({.Mode = _options.Shots.empty() ? Engine::WindowMode::None : Engine::WindowMode::Offscreen,
               .Size = _options.ScreenSize}) {
    Engine::Log::Received().Add(this, [this](const std::string& text, const std::string&, Engine::LogType type) {
        // Runs inside the game's logging, so it only collects. Throwing is left to Step, once the
        // frame is over. Excuses is asked as each message arrives, so it must be set before the
        // mistake is made.
        if (type == Engine::LogType::Log || type == Engine::LogType::Warning || (Excuses && Excuses(text))) return;
        _errors.push_back(text);
    });
    if (_options.RealTime || !_options.Game.Server.empty()) Engine::Time::UseRealClock();
    Engine::SeedRun(_options.Seed);
    // Pictures show the game of a player who has sound, where each one-shot takes a place in the scene.
    if (!_options.Shots.empty()) Engine::Audience::ActAsHeard();
    ChangeRules(_options);
    _game.emplace(_options.Game);
}

void ScriptedPlayer::ReachMenu() {
    // Either view ends the wait, because which one comes depends on whether the account already
    // has a name. The branch below is for the player who has none.
    Await(
        "the menu", [] { return View("nickname_view") || View("main_menu_view"); }, 60);
    if (View("nickname_view")) {
        // The name that the account was given, and the rule that it breaks.
        Picture("nickname_view");
        Type("nickname_view", "Pilot" + std::to_string(_options.Seed));
        Press("nickname_view", "ConfirmNickname");
        Press("first_enter_view", "SelectClick");
        Wait(0.5f);
        Picture("first_enter_view");
        Press("first_enter_view", "ConfirmClick");
    }
    AwaitView("main_menu_view");
    Wait(1.5f);
    Picture("main_menu_view");
}

MatchReport ScriptedPlayer::PlayMatch(const std::string& modeKey) {
    EnterMatch(modeKey);
    return FinishMatch();
}

MatchReport ScriptedPlayer::FinishMatch() {
    // Read before the fight goes on, so that money credited at any time up to the return to the
    // menu counts as paid: 500 now and 650 at the end give 150.
    const int moneyBefore = MoneyOfPlayer();
    MatchReport report = Fight();

    AwaitView("menu_game_result_view", 60);
    Press("menu_game_result_view", "Skip");
    Wait(2);
    // The skip passes one step of the counting, and the way on comes once all of it is counted.
    Await("the whole reward", [] {
        // Button finds nothing until the view is fully shown, and IsWithinReach then waits until
        // the button takes input and nothing lies over it.
        const Ref<Node> back = Button("menu_game_result_view", "Back");
        return back && IsWithinReach(*back);
    });
    Picture("menu_game_result_view");
    Press("menu_game_result_view", "Back");
    AwaitView("main_menu_view");
    Wait(3);

    report.Money = MoneyOfPlayer();
    report.Paid = report.Money - moneyBefore;
    // Counts since the player was made, not since this match began. It can be above 0 only if
    // AllowsErrors was set, for otherwise Step would have thrown.
    report.Errors = static_cast<int>(_errors.size());
    ++_matchesPlayed;
    return report;
}

// Joins a lobby with enough people, then steps until the avatar can fight, telling the listener of
// each stage on the way.
void ScriptedPlayer::EnterMatch(const std::string& modeKey) {
    JoinLobby(modeKey);
    Reach("lobby");
    Picture("game_searching");
    Await(
        "the first round",
        [this, isLoading = false]() mutable {
            // The flag lives in the lambda between frames, so "loading" is told once. It is
            // checked before the return, so it still comes ahead of "round" if both become true in
            // the same frame.
            if (!isLoading && IsArenaLoaded()) {
                isLoading = true;
                Reach("loading");
            }
            return Fighter::CanFight();
        },
        180);
    Reach("round");
}

void ScriptedPlayer::Reach(std::string_view stage) const {
    if (_options.Reached) _options.Reached(stage, Get<Online::RoomClient>().IsMasterClient());
}

// Players who search in the same instant each open a room. So one who is left waiting searches again: the sooner the
// emptier its room is, and not in step with the others.
void ScriptedPlayer::JoinLobby(const std::string& modeKey) {
    constexpr int MostSearches = 20;
    constexpr float PatiencePerCompanion = 10;
    // The waits follow from the player's seed. Players who run together need different seeds, or
    // they would draw the same patience and search in step again.
    std::seed_seq seed{_options.Seed};
    std::mt19937 dice(seed);
    const auto players = [] { return Get<ISessionDataContext>().SessionController()->PlayersCount(); };
    for (int search = 0; search < MostSearches; ++search) {
        SelectMode(modeKey);
        Press("main_menu_view", "QuickPlayClick");
        AwaitView("game_searching");
        Wait(3);

        // Drawn anew for each search. A draw of 4 means 4 seconds alone, 14 with one companion and
        // 24 with two. The count is read at each step, so someone who joins lengthens the wait at
        // once. With Humans at 0 the loop does not run and the first room will do.
        const float patience = std::uniform_real_distribution<float>(1, 8)(dice), since = Engine::Time::Now();
        while (players() < _options.Humans &&
               Engine::Time::Now() - since < patience + PatiencePerCompanion * (players() - 1))
            Step();
        if (players() >= _options.Humans) return;
        // Back to the menu, where the next turn selects the mode again before it searches.
        Press("game_searching", "CancelClick");
    }
    throw Engine::Error("The other players did not come");
}

// Finds the mode as a person would: it presses the mode button until a label in the menu reads
// exactly the mode's name in the current language. An unknown key throws before anything is
// pressed.
void ScriptedPlayer::SelectMode(const std::string& modeKey) {
    const auto& modes = Get<GameCore::DataContexts::ResourceManagement::IResourcesDataContext>()
                            .GetData<GameCore::SessionModes::GameModeData>();
    const auto* mode = modes.Find(modeKey);
    if (!mode) throw Engine::ArgumentError("There is no mode " + modeKey);
    std::string name;
    Get<GameCore::LanguageSystem::ILanguageManager>().TryLocalize(mode->ModeName(), name);

    constexpr int MostModes = 10;
    // Looks before it presses, so a mode that is already chosen costs no tap. The limit ends the
    // search when the menu goes round without showing the name.
    for (int tries = 0; tries < MostModes; ++tries) {
        for (const auto& label : AwaitView("main_menu_view").GetComponentsInChildren<Engine::Label>()) {
            if (label->Text() == name) return;
        }
        Press("main_menu_view", "GameModesClick");
    }
    throw Engine::Error("The menu does not offer " + name);
}

// Plays from the current moment until the result view is fully shown. Each turn takes a picture if
// one is due, lets the fighter act and then steps one frame. Counters are read before and after,
// so the report covers this match alone.
MatchReport ScriptedPlayer::Fight() {
    constexpr float LongestMatch = 1800, SecondsBetweenShots = 6, MostSettlingSeconds = 2;
    const auto session = Get<ISessionDataContext>().SessionController();
    MatchReport report{.Mode = session->GameModeKey(),
                       .Room = session->SessionId(),
                       .Humans = session->PlayersCount(),
                       .Participants = session->UserCount()};

    const auto& rooms = Get<Online::RoomClient>();
    // These counters run on from before the match, so only the differences taken after the loop
    // belong to it.
    const auto bytesBefore = rooms.BytesSent();
    const auto reliableBefore = rooms.MessagesSent(true), unreliableBefore = rooms.MessagesSent(false);
    const double cpuBefore = CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
    const float start = Engine::Time::Now();
    std::vector<double> frames;
    Fighter fighter;
    std::vector<float> feed;
    // The picture as it stood when it was due, for when the feed goes before it rests.
    std::optional<Engine::Bitmap> whenDue;
    for (int shot = 0; !View("game_over_result_view");) {
        // Due times come from the number of the shot and not from when the last was taken: 0, 6,
        // 12 and so on. A picture held back until 13.5 does not move the next one from 18.
        const float elapsed = Engine::Time::Now() - start, due = SecondsBetweenShots * static_cast<float>(shot);
        if (elapsed > LongestMatch || !session)
            throw Engine::Error("The match did not come to its end. Shown:" + ShownViews());
        // A player who lost his connection waits in the box that says so, and never sees the match end.
        if (rooms.State() == Online::ClientState::Disconnected)
            throw Engine::Error("The connection was lost in the match. Shown:" + ShownViews());
        // Only a picture waits for the feed.
        const bool feedShown = !_options.Shots.empty() && View("notify_game_hud");
        // The order of the checks matters: HasSettled stores a pose at each call, so it is asked
        // only once a picture is due and the feed is there to compare.
        if (elapsed >= due && feedShown && !HasSettled("notify_game_hud", feed) &&
            elapsed - due < MostSettlingSeconds) {
            if (!whenDue) whenDue = Engine::Graphics::Capture();
        } else if (elapsed >= due) {
            const std::string name = Engine::Format("match_{0}_{1:D2}", _matchesPlayed + 1, shot++);
            // Say a picture is due at 12 while a line slides in. If the feed rests at 12.4, the
            // screen of that moment is saved; if the feed is gone by then, the one kept from 12
            // is. If it still moves at 14, the wait ends and the screen is taken as it is.
            whenDue && !feedShown ? Picture(name, *whenDue) : Picture(name);
            whenDue.reset();
            feed.clear();
        }

        fighter.Act();
        // Only Step is timed, on this thread alone: the fighter's thinking and the pictures stay
        // out of the frame figures, but what listens to Stepped is in them.
        const double frameBefore = CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        Step();
        frames.push_back(CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - frameBefore);
    }
    fighter.LetGo();
    Reach("result");

    report.GameSeconds = Engine::Time::Now() - start;
    // The process clock covers all threads, and the fighter and the pictures as well. 3000 ms over
    // 60 game seconds give 50.
    report.CpuMsPerGameSecond = (CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore) / report.GameSeconds;
    report.FrameMsP99 = Percentile99(std::move(frames));
    report.BytesSentPerSecond = static_cast<double>(rooms.BytesSent() - bytesBefore) / report.GameSeconds;
    report.ReliableMessagesPerSecond =
        static_cast<double>(rooms.MessagesSent(true) - reliableBefore) / report.GameSeconds;
    report.UnreliableMessagesPerSecond =
        static_cast<double>(rooms.MessagesSent(false) - unreliableBefore) / report.GameSeconds;
    report.RssMb = ResidentMegabytes();
    report.LongestBotIdleSeconds = fighter.LongestBotIdleSeconds();
    report.BotLives = fighter.Lives();
    report.PlayerLives = fighter.PlayerLives();
    const auto& statistics = Get<GameCore::CommonGameStatistics::GameStatistics::IUserStatisticsManager>();
    for (const auto user : session->Users())
        report.Kills[user.ToString()] =
            static_cast<int>(statistics.GetById(user, Common::GameStatisticKey::Kills).Value);

    Wait(1.5f);
    std::vector<float> banner;
    // Steps until two poses in a row agree, for 2 seconds at most. Without pictures HasSettled
    // answers true at once and no frame is spent.
    for (const float end = Engine::Time::Now() + MostSettlingSeconds;
         Engine::Time::Now() < end && !HasSettled("game_over_result_view", banner);)
        Step();
    Picture("game_over_result_view");
    return report;
}

// A picture waits for the view to rest: a banner coming in, or the newest line of the kill feed sliding in. Without
// pictures, and without the view, nothing waits.
bool ScriptedPlayer::HasSettled(std::string_view viewKey, std::vector<float>& lastPose) const {
    if (_options.Shots.empty()) return true;
    const Ref<Node> view = View(viewKey);
    // A missing view gives an empty pose. It matches an empty lastPose, so a view that was never
    // there is settled at once, while one that has just gone needs one more call.
    std::vector<float> pose = view ? PoseOf(*view) : std::vector<float>{};
    const bool still = IsStill(lastPose, pose);
    // Cleared at rest, so the next question starts afresh and needs two new poses. Otherwise the
    // moved pose is kept for the next call to compare with.
    lastPose = still ? std::vector<float>{} : std::move(pose);
    return still;
}

std::vector<float> ScriptedPlayer::PoseOf(const Node& view) {
    // Opacity in hundredths, so that one step of 0.5 tells rest from motion in both.
    constexpr float AlphaScale = 100;
    std::vector<float> pose;
    for (const auto& group : view.GetComponentsInChildren<Engine::CanvasGroup>())
        pose.push_back(group->Alpha() * AlphaScale);
    for (const auto& graphic : view.GetComponentsInChildren<Engine::Graphic>()) {
        const Engine::Rect rect = TouchScreen::ScreenRectOf(graphic->GetNode());
        // Five numbers for each graphic, in the order of the tree. IsStill compares by position,
        // so this order must be the same from call to call.
        pose.insert(pose.end(), {rect.x, rect.y, rect.width, rect.height, graphic->Alpha() * AlphaScale});
    }
    return pose;
}

// Poses of different length are never still, so a line added to a view counts as motion. A shift
// of 0.4 between two frames passes as rest, one of 0.6 does not.
bool ScriptedPlayer::IsStill(const std::vector<float>& before, const std::vector<float>& now) {
    constexpr float Still = 0.5f;  // screen pixels, or hundredths of opacity
    return std::ranges::equal(before, now, [](float a, float b) { return std::abs(a - b) < Still; });
}

std::vector<Ref<Node>> ScriptedPlayer::Views() {
    std::vector<Ref<Node>> views;
    VisitViews([&](Node& view) {
        views.emplace_back(&view);
        return false;
    });
    return views;
}

std::vector<Ref<Node>> ScriptedPlayer::ViewsInSight() {
    std::vector<Ref<Node>> views;
    VisitViews(
        [&](Node& view) {
            views.emplace_back(&view);
            return false;
        },
        true);
    return views;
}

Ref<Node> ScriptedPlayer::View(std::string_view viewKey) {
    Node* found = nullptr;
    // The assignment is part of the condition: it happens only for the right name, and its
    // non-null result ends the search. The first match from the lowest layer up wins, and without
    // one the result is empty.
    VisitViews([&](Node& view) { return view.Name() == viewKey && (found = &view); });
    return found;
}

// The topmost thing at the middle may be a child such as a caption, so the hit is traced to the
// node that handles the click, and that must be this control. The control must carry a Selectable.
bool ScriptedPlayer::IsWithinReach(Node& control) {
    const auto selectable = control.GetComponent<Engine::Selectable>();
    Node* hit = Engine::EventSystem::TopHit(TouchScreen::CentreOf(control));
    return selectable->IsActiveAndEnabled() && selectable->AcceptsInput() &&
           Engine::EventSystem::FindHandler(hit, Engine::PointerMessage::Click) == &control;
}

Node& ScriptedPlayer::AwaitView(const std::string& viewKey, float mostSeconds) {
    Await(
        viewKey, [&] { return static_cast<bool>(View(viewKey)); }, mostSeconds);
    // Looked up again after the wait. No frame passes in between, so it is still there.
    return *View(viewKey);
}

Ref<Node> ScriptedPlayer::Button(std::string_view viewKey, const std::string& bindKey, int index) {
    const Ref<Node> view = View(viewKey);
    if (!view) return {};
    int skipped = 0;
    for (const auto& binder : view->GetComponentsInChildren<GameCore::UserInterfaceFramework::Binder::ButtonBinder>()) {
        // The count goes up only for buttons with the right key. For index 1 the first match
        // compares 0 and is passed over, and the second compares 1 and is taken. An index past the
        // last match gives an empty result.
        if (binder->TriggerKey() == bindKey && skipped++ == index) return binder->GetNode();
    }
    return {};
}

void ScriptedPlayer::Press(const std::string& viewKey, const std::string& bindKey, int index) {
    Tap(bindKey + " of " + viewKey, [&] { return Button(viewKey, bindKey, index); });
}

void ScriptedPlayer::Type(const std::string& viewKey, const std::string& text, int index) {
    const Ref<Engine::InputField> field = AwaitView(viewKey).GetComponentsInChildren<Engine::InputField>().at(index);
    Tap("the field of " + viewKey, [&] { return Ref<Node>(field->GetNode()); });
    // A tap in the middle may leave the caret inside the text, and Backspace removes only what is
    // before it. So the caret goes to the end first.
    TouchScreen::Press(Engine::Key::End);
    // The length is read once, before the text starts to shrink: "Pilot7" takes six presses.
    for (size_t left = field->Text().size(); left > 0; --left) TouchScreen::Press(Engine::Key::Backspace);
    TouchScreen::Type(text);
}

// The target is looked for anew each frame until it can be reached, so a view that is rebuilt
// meanwhile does not leave an old node to tap. The Step at the end lets the game run a frame
// before the caller looks again.
void ScriptedPlayer::Tap(const std::string& what, const std::function<Ref<Node>()>& find) {
    Ref<Node> target;
    Await(what, [&] { return (target = find()) && IsWithinReach(*target); });
    TouchScreen::Tap(*target);
    Step();
}

void ScriptedPlayer::Await(const std::string& what, const std::function<bool()>& done, float mostSeconds) {
    // The condition is tested before the first frame and before the limit, so one that already
    // holds costs no step. The limit is in real seconds, unlike Wait, so it also ends a wait in
    // which game time stands still.
    for (const double limit = Engine::Time::RealSeconds() + mostSeconds; !done(); Step()) {
        if (Engine::Time::RealSeconds() < limit) continue;
        // Saved before the throw, while the screen still shows what the wait was stuck on.
        Picture("stalled");
        throw Engine::Error(Engine::Format("Stalled waiting for {0} in the scene {1}. Shown:{2}", what,
                                           Get<ISceneLoader>().CurrentScene().Name(), ShownViews()));
    }
}

void ScriptedPlayer::Wait(float seconds) {
    // Game time, so how long it really takes depends on the clock in use. At least one frame runs
    // for any positive length, and none for 0.
    for (const float end = Engine::Time::Now() + seconds; Engine::Time::Now() < end;) Step();
}

void ScriptedPlayer::Picture(const std::string& name) {
    // Checked here as well as below, so that without a folder the screen is not even captured.
    if (!_options.Shots.empty()) Picture(name, Engine::Graphics::Capture());
}

void ScriptedPlayer::Picture(const std::string& name, const Engine::Bitmap& picture) {
    if (_options.Shots.empty()) return;
    std::filesystem::create_directories(_options.Shots);
    const std::vector<uint8_t> png = picture.EncodePng();
    Engine::WriteFile(_options.Shots + "/" + name + ".png", Engine::AsText(png));
    _pictures[name] = Engine::ToHex(Engine::Md5(png));
}

// Listeners are told before errors are thrown, so they also see the frame that failed. The list is
// not emptied: once an error is in it, each later step throws the first one again unless
// AllowsErrors is set.
void ScriptedPlayer::Step() {
    Engine::Loop::Step();
    Stepped();
    if (!AllowsErrors && !_errors.empty()) throw Engine::Error("The game logged an error: " + _errors.front());
}

}
