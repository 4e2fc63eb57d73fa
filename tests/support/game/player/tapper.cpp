#include "tests/support/game/player/tapper.h"

#include <regex>

#include "game/app/scene_loading/i_scene_loader.h"
#include "platform/canvas/controls/button.h"
#include "platform/canvas/controls/input_field.h"
#include "platform/canvas/events/event_system.h"
#include "tests/support/touch_screen.h"

namespace Testing {

namespace {

// The menu answers within this long: a screen of it that stays longer, for all the tapping, has no way out.
constexpr float MenuPatienceSeconds = 120;
// A lobby or a match ends by its own clock.
constexpr float MatchPatienceSeconds = 1800;
constexpr size_t TrailLength = 40;
// In percent: a player who asked for a match mostly waits for it.
constexpr int LobbyLooks = 85;

std::string SceneName() {
    return ScriptedPlayer::Get<GameCore::SceneControllers::ISceneLoader>().CurrentScene().Name();
}

bool InMenu() { return SceneName() == "Menu" || SceneName() == "Preloader"; }

// Whether a finger at the middle of the control would land on it, or on something inside it.
bool IsWithinReach(Engine::Node& control) {
    const auto selectable = control.GetComponent<Engine::Selectable>();
    if (!selectable || !selectable->IsActiveAndEnabled() || !selectable->AcceptsInput()) return false;
    for (Engine::Node* hit = Engine::EventSystem::TopHit(TouchScreen::CentreOf(control)); hit;
         hit = hit->Parent().Get()) {
        if (hit == &control) return true;
    }
    return false;
}

std::string Describe(Engine::Vector2 point) { return Engine::Format("({0:F0}, {1:F0})", point.x, point.y); }

}

Tapper::Tapper(PlayerOptions options) : _player(options), _dice(static_cast<unsigned>(options.Seed)) {
    // A search for a name or an account code that nobody has is answered on the screen, and logged as a failure of
    // the backend. A player who leaves a deathmatch while the bots fire leaves hits whose echo never comes, which is
    // logged too.
    static const std::regex excused(R"(AccountInfo \|\| (Code:? )?(AccountNotFound|InvalidRequest))"
                                    "|OnGamePlayExit: Damage has unhandled records");
    _player.Excuses = [](const std::string& text) { return std::regex_search(text, excused); };
}

TapperReport Tapper::Run(float gameSeconds) {
    TapperReport report;
    const float start = Engine::Time::Now();
    try {
        while (Engine::Time::Now() - start < gameSeconds) {
            Act();
            Wait(std::uniform_real_distribution<float>(0.05f, 1.5f)(_dice));
            Watch(report);
        }
    } catch (const std::exception& error) {
        report.Fault = error.what();
        _player.Picture("fault");
    }
    report.Actions = _actions;
    report.GameSeconds = Engine::Time::Now() - start;
    return report;
}

std::vector<Tapper::Control> Tapper::ControlsWithinReach() {
    std::vector<Control> controls;
    for (const auto& view : ScriptedPlayer::Views()) {
        for (const auto& selectable : view->GetComponentsInChildren<Engine::Selectable>()) {
            Engine::Node& node = selectable->GetNode();
            if (IsWithinReach(node))
                controls.push_back({Engine::Ref<Engine::Node>(&node), view->Name() + "/" + node.Name()});
        }
    }
    return controls;
}

Engine::Vector2 Tapper::AnyPoint(std::mt19937& dice) {
    const Engine::Vector2 screen(Engine::Screen::Size());
    std::uniform_real_distribution<float> along(0, 1);
    return {along(dice) * screen.x, along(dice) * screen.y};
}

// Mostly a tap on a control; now and then a tap anywhere, a hold, a drag, the key that every screen answers, or a
// while of only looking.
void Tapper::Act() {
    ++_actions;
    const std::vector<Control> controls = ControlsWithinReach();
    const int roll = std::uniform_int_distribution<int>(0, 99)(_dice);
    if (SceneName() == "Lobby" && roll < LobbyLooks) return Look(2, 10);
    if (roll < 66 && !controls.empty()) {
        const Control& control = controls[std::uniform_int_distribution<size_t>(0, controls.size() - 1)(_dice)];
        return control.Node->GetComponent<Engine::InputField>() ? TypeInto(control) : TapControl(control);
    }
    if (roll < 76) {
        const Engine::Vector2 at = AnyPoint(_dice);
        Note("tap " + Describe(at));
        return TouchScreen::Tap(at);
    }
    if (roll < 84) return Hold(AnyPoint(_dice));
    if (roll < 92) {
        const Engine::Vector2 from = controls.empty() ? AnyPoint(_dice) : TouchScreen::CentreOf(*controls.front().Node);
        const Engine::Vector2 to = AnyPoint(_dice);
        Note("drag " + Describe(from) + " to " + Describe(to));
        return TouchScreen::Drag(from, to, std::uniform_int_distribution<int>(2, 40)(_dice));
    }
    if (roll < 95) {
        Note("Escape");
        return TouchScreen::Press(Engine::Key::Escape);
    }
    Look(5, 40);
}

void Tapper::Look(float leastSeconds, float mostSeconds) {
    const float seconds = std::uniform_real_distribution<float>(leastSeconds, mostSeconds)(_dice);
    Note(Engine::Format("look for {0:F0} s", seconds));
    Wait(seconds);
}

void Tapper::TapControl(const Control& control) {
    Note("tap " + control.Name);
    if (std::uniform_int_distribution<int>(0, 9)(_dice) == 0) return Hold(TouchScreen::CentreOf(*control.Node));
    TouchScreen::Tap(*control.Node);
}

// A word of a few letters, sometimes sent with the return key.
void Tapper::TypeInto(const Control& control) {
    static constexpr std::string_view Letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 _-.!";
    std::string word;
    for (int count = std::uniform_int_distribution<int>(0, 14)(_dice); count > 0; --count)
        word += Letters[std::uniform_int_distribution<size_t>(0, Letters.size() - 1)(_dice)];
    Note("type '" + word + "' into " + control.Name);
    TouchScreen::Tap(*control.Node);
    for (int count = std::uniform_int_distribution<int>(0, 16)(_dice); count > 0; --count)
        TouchScreen::Press(Engine::Key::Backspace);
    TouchScreen::Type(word);
    if (std::uniform_int_distribution<int>(0, 2)(_dice) == 0) TouchScreen::Press(Engine::Key::Return);
}

void Tapper::Hold(Engine::Vector2 at) {
    Note("hold " + Describe(at));
    TouchScreen::Down(at);
    Wait(std::uniform_real_distribution<float>(0.3f, 3)(_dice));
    TouchScreen::Up(at);
}

void Tapper::Wait(float seconds) { _player.Wait(seconds); }

void Tapper::Note(const std::string& action) {
    _trail.push_back(Engine::Format("{0:F1} {1}", Engine::Time::Now(), action));
    if (_trail.size() > TrailLength) _trail.pop_front();
}

void Tapper::Watch(TapperReport& report) {
    std::string shown;
    for (const auto& view : ScriptedPlayer::Views()) {
        shown += " " + view->Name();
        report.Views.insert(view->Name());
    }
    const bool sawResult = static_cast<bool>(ScriptedPlayer::View("game_over_result_view"));
    if (sawResult && !_sawResult) ++report.Finished;
    _sawResult = sawResult;
    const bool inArena = !InMenu() && SceneName() != "Lobby";
    if (inArena && !_inArena) ++report.Matches;
    _inArena = inArena;

    if (shown != _shown) {
        _shown = shown;
        _shownSince = Engine::Time::Now();
        return;
    }
    const float patience = InMenu() ? MenuPatienceSeconds : MatchPatienceSeconds;
    if (Engine::Time::Now() - _shownSince > patience) SeekAWayOut();
}

// Chance may just have missed the way out; so each control is tried in turn, and then the key that every screen
// answers. A screen that none of them changes has no way out.
void Tapper::SeekAWayOut() {
    constexpr float AnswerSeconds = 2.5f;
    const std::string stuck = _shown;
    const float since = _shownSince;
    const auto changed = [&] {
        std::string shown;
        for (const auto& view : ScriptedPlayer::Views()) shown += " " + view->Name();
        return shown != stuck;
    };
    for (const Control& control : ControlsWithinReach()) {
        if (!control.Node || !IsWithinReach(*control.Node)) continue;
        Note("try " + control.Name);
        TouchScreen::Tap(*control.Node);
        Wait(AnswerSeconds);
        if (changed()) return;
    }
    Note("try Escape");
    TouchScreen::Press(Engine::Key::Escape);
    Wait(AnswerSeconds);
    if (changed()) return;
    throw Engine::Error(Engine::Format("No way out of{0} in {1:F0} s", stuck, Engine::Time::Now() - since));
}

}
