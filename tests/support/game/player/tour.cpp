#include "tests/support/game/player/tour.h"

#include <regex>

#include "game/settings/local/language_manager.h"
#include "game/ui/binding/binders/button_binder.h"
#include "game/ui/routes/views/view_element.h"
#include "platform/canvas/controls/button.h"
#include "platform/canvas/controls/scroll_view.h"
#include "platform/canvas/graphics/label.h"
#include "platform/localisation/localisation.h"
#include "tests/support/touch_screen.h"

namespace Testing {

namespace {

// Time for a blind to come and go, and for a request to be answered.
constexpr float SettlingSeconds = 2.5f;

bool LeadsBack(const std::string& key) {
    static const std::regex keys("(Back|Close|Cancel|Continue|Resume|Button|PickUp)(Click|Button)?");
    return std::regex_match(key, keys);
}

// These leave the menu, or change what the rest of the tour is meant to see.
bool IsOffTour(const std::string& key) {
    static const std::regex keys(
        "Link|QuickPlay|Home|ServerSelection|Language|Region|Leave|Exit|Quit|Logout|ChangeUser", std::regex::icase);
    return std::regex_search(key, keys);
}

void ChooseLanguage(const std::string& code) {
    auto& languages = ScriptedPlayer::Get<GameCore::LanguageSystem::ILanguageManager>();
    for (const std::string& language : languages.GetLanguageList()) {
        languages.ApplyLanguage(language);
        if (languages.AppliedLanguageCode() == code) return;
    }
    throw Engine::ArgumentError("There is no language with the code '" + code + "'");
}

}

Tour::Tour(PlayerOptions options, const std::string& languageCode) : _player(std::move(options)) {
    ChooseLanguage(languageCode);
    _player.Stepped.Add(this, &Tour::WatchViews);
    Localisation::TermMissed().Add(this, [this](std::string_view term) {
        if (!term.empty()) _faults.insert("missing text " + std::string(term));
    });
}

void Tour::Run() {
    _player.ReachMenu();
    for (const char* mode : {"deathmatch", "team_deathmatch", "capture_point"}) {
        _player.EnterMatch(mode);
        _player.Wait(SettlingSeconds);
        Explore();
        _presses.clear();
        _player.FinishMatch();
    }
    Explore();
}

std::vector<Tour::Button> Tour::ButtonsWithinReach() {
    std::vector<Button> buttons;
    for (const auto& view : ScriptedPlayer::Views()) {
        for (const auto& binder :
             view->GetComponentsInChildren<GameCore::UserInterfaceFramework::Binder::ButtonBinder>()) {
            if (ScriptedPlayer::IsWithinReach(binder->GetNode()))
                buttons.push_back({binder->GetNode(), view->Name(), binder->TriggerKey()});
        }
    }
    return buttons;
}

// Presses each button that has not had its turn; the rows of a list share two turns.
void Tour::Explore() {
    const std::vector<Button> buttons = ButtonsWithinReach();
    _way.push_back(buttons);
    std::map<std::string, int> alike;
    for (const Button& button : buttons) {
        const std::string name = button.View + "/" + button.Key;
        if (LeadsBack(button.Key) || IsOffTour(button.Key) || _presses[name] >= std::min(++alike[name], 2)) continue;
        if (!button.Node || !ScriptedPlayer::IsWithinReach(*button.Node)) continue;
        ++_presses[name];
        Follow(button);
        GoBack();
    }
    _way.pop_back();
}

void Tour::Follow(const Button& button) {
    const auto before = ScriptedPlayer::Views();
    TouchScreen::Tap(*button.Node);
    _player.Wait(SettlingSeconds);
    const auto isNew = [&](const auto& view) { return std::ranges::count(before, view) == 0; };
    if (std::ranges::any_of(ScriptedPlayer::Views(), isNew)) Explore();
}

// Back is a place on the way here, known by most of its buttons being there to press again.
void Tour::GoBack() {
    constexpr int MostSteps = 6;
    for (int step = 0; step < MostSteps; ++step) {
        const std::vector<Button> here = ButtonsWithinReach();
        const auto isHere = [&](const Button& wanted) {
            return std::ranges::count(here, wanted.View, &Button::View) > 0;
        };
        for (const std::vector<Button>& place : _way) {
            if (std::ranges::count_if(place, isHere) * 2 > std::ssize(place)) return;
        }

        const auto back = std::ranges::find_if(here, LeadsBack, &Button::Key);
        back != here.end() ? TouchScreen::Tap(*back->Node) : TouchScreen::Press(Engine::Key::Escape);
        _player.Wait(SettlingSeconds);
    }
    _player.Picture("stalled");
    throw Engine::Error("There is no way back to " + _way.back().front().View + " from " +
                        ScriptedPlayer::Views().back()->Name());
}

void Tour::WatchViews() {
    constexpr float LookAfterSeconds = 0.9f;
    std::map<std::string, float> shown;
    for (const auto& view : ScriptedPlayer::Views()) {
        const auto known = _shownSince.find(view->Name());
        float& since = shown[view->Name()] = known == _shownSince.end() ? Engine::Time::Now() : known->second;
        if (Engine::Time::Now() - since < LookAfterSeconds) continue;
        since = Engine::Infinity;
        Inspect(*view);
        if (_seen.insert(view->Name()).second) _player.Picture(view->Name());
    }
    _shownSince = std::move(shown);
}

void Tour::Inspect(const Engine::Node& view) {
    const auto report = [&](const std::string& fault) { _faults.insert(view.Name() + ": " + fault); };
    for (const auto& element : view.GetComponentsInChildren<GameCore::UserInterfaceFramework::Views::ViewElement>()) {
        if (!element->Context()) continue;
        for (const std::string& key : element->Context()->UnmatchedKeys()) report("nothing is published under " + key);
    }
    for (const auto& label : view.GetComponentsInChildren<Engine::Label>()) {
        static const std::regex placeholder(R"(\$(NoDef|InvFrm)\$)");
        if (std::regex_search(label->Text(), placeholder)) report(label->Name() + " shows " + label->Text());
        if (label->IsCutShort()) report(label->Name() + " has no room for '" + label->Text() + "'");
    }
    const Engine::Rect screen = Engine::Rect::FromMinMax({-1, -1}, Engine::Vector2(Engine::Screen::Size()) + 1.0f);
    for (const auto& control : view.GetComponentsInChildren<Engine::Selectable>()) {
        if (control->GetComponentInParent<Engine::ScrollView>()) continue;
        const auto corners = control->GetRectTransform().WorldCorners();
        if (!screen.Contains(corners[0]) || !screen.Contains(corners[2]))
            report(control->Name() + " is off the screen");
    }
}

}
