#include "tests/support/game/player/tour.h"

#include <regex>

#include "game/console/developer_manager.h"
#include "game/core/config/config.h"
#include "game/data/account/user_data_context.h"
#include "game/data/social/friends_data_context.h"
#include "game/gameplay/combat/inventory/item_bag.h"
#include "game/gameplay/combat/items/infos/item_catalogs.h"
#include "game/settings/local/language_manager.h"
#include "game/ui/binding/binders/button_binder.h"
#include "game/ui/hud/hud_screen.h"
#include "game/ui/hud/widgets/drag_controller.h"
#include "game/ui/routes/managers/ui_configuration.h"
#include "game/ui/routes/views/view_element.h"
#include "platform/assets/content.h"
#include "platform/canvas/canvas_items.h"
#include "platform/canvas/controls/button.h"
#include "platform/canvas/controls/scroll_view.h"
#include "platform/canvas/graphics/graphic.h"
#include "platform/canvas/graphics/label.h"
#include "platform/localisation/localisation.h"
#include "platform/online/backend/backend_client.h"
#include "platform/render/graphics.h"
#include "platform/render/screen.h"
#include "server/backend/backend.h"
#include "tests/support/device_code.h"
#include "tests/support/game/player/match_services.h"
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

// Where each view draws on the screen, in pixels from the bottom left. A view that draws nothing there has no place.
std::map<std::string, Engine::Rect> DrawnAreas(const std::vector<Engine::Ref<Engine::Node>>& views) {
    static std::vector<Engine::CanvasItem> items;
    Engine::CollectCanvasItems(items);
    const Engine::Vector2 screen(Engine::Screen::Size());
    std::map<std::string, Engine::Rect> areas;
    for (const Engine::CanvasItem& item : items) {
        if (!item.Picture || !(item.Tint.a > 0)) continue;
        const Engine::Node* view = &item.Rectangle->GetNode();
        while (view && std::ranges::find(views, view, &Engine::Ref<Engine::Node>::Get) == views.end())
            view = view->Parent().Get();
        if (!view) continue;

        const Engine::Rect bounds = item.ScreenBounds();
        Engine::Vector2 min = glm::max(bounds.Min(), Engine::Vector2(0)), max = glm::min(bounds.Max(), screen);
        if (item.Clip) {
            min = glm::max(min, item.Clip->Min());
            max = glm::min(max, item.Clip->Max());
        }
        if (!(min.x < max.x && min.y < max.y)) continue;
        const Engine::UiMesh& mesh = item.Picture->CurrentMesh(item.PixelsPerUnit);
        if (mesh.Empty() || std::ranges::none_of(mesh.Vertices, [](const auto& vertex) { return vertex.Tint.a > 0; }))
            continue;
        const auto [known, first] = areas.try_emplace(view->Name(), Engine::Rect::FromMinMax(min, max));
        if (!first)
            known->second =
                Engine::Rect::FromMinMax(glm::min(known->second.Min(), min), glm::max(known->second.Max(), max));
    }
    return areas;
}

// The part of the picture that holds the area, with a little of what lies around it.
Engine::Bitmap Crop(const Engine::Bitmap& picture, const Engine::Rect& area) {
    constexpr float Margin = 8;
    const glm::ivec2 size = picture.Size();
    const glm::ivec2 min = glm::clamp(glm::ivec2(glm::floor(area.Min() - Margin)), glm::ivec2(0), size);
    const glm::ivec2 max = glm::clamp(glm::ivec2(glm::ceil(area.Max() + Margin)), glm::ivec2(0), size);
    if (min == glm::ivec2(0) && max == size) return picture;

    Engine::Bitmap part(max - min, picture.Format());
    const size_t texel = picture.Bytes().size() / (static_cast<size_t>(size.x) * static_cast<size_t>(size.y));
    for (int y = min.y; y < max.y; ++y) {
        const auto row = picture.Bytes().subspan((static_cast<size_t>(y) * size.x + min.x) * texel,
                                                 static_cast<size_t>(max.x - min.x) * texel);
        std::ranges::copy(row, part.Row(y - min.y).begin());
    }
    return part;
}

// The tour stays in each match for as long as its screens take to explore, which a capture by the bots, early in
// some seeds' matches, would cut short.
PlayerOptions WithoutCaptures(PlayerOptions options) {
    options.Captures = false;
    return options;
}

}

const std::map<std::string, std::string>& Tour::NeverShown() {
    static const std::map<std::string, std::string> views{
        {"test_view", "a development scene's"},
        {"user_sign_in", "a development scene's"},
        {"in_app_view", "a development scene's"},
        {"team_kills_hud", "no mode's HUD opens it"},
        {"team_scores_hud", "no mode's HUD opens it"},
        {"deathmatch_kills_hud", "no mode's HUD opens it"},
        {"simple_player_view", "the menu shows only the badge that opens the profile"},
    };
    return views;
}

Tour::Tour(PlayerOptions options, const std::string& languageCode, bool dragsAnItem)
    : _shots(options.Shots), _dragsAnItem(dragsAnItem), _player(WithoutCaptures(std::move(options))) {
    ChooseLanguage(languageCode);
    _player.Stepped.Add(this, &Tour::WatchViews);
    Localisation::TermMissed().Add(this, [this](std::string_view term) {
        if (!term.empty()) _faults.insert("missing text " + std::string(term));
    });
}

void Tour::Run() {
    _player.ReachMenu();
    for (const std::string mode : {"deathmatch", "team_deathmatch", "capture_point"}) {
        _player.EnterMatch(mode);
        // The drag takes part of the time that the match is given to settle, so that what follows comes when it would
        // without it.
        const float settled = Engine::Time::Now() + SettlingSeconds;
        if (mode == "deathmatch" && _dragsAnItem) DragAnItem();
        _player.Wait(settled - Engine::Time::Now());
        Explore();
        AskToLeaveTheMatch();
        _presses.clear();
        _player.FinishMatch();
    }
    // Where the ends of the matches left too little fighting for them, a match is fought through.
    if (!HasSeenAFight()) _player.PlayMatch("deathmatch");
    // Before the menu is explored, so that the list of friends has somebody in it.
    BeInvitedBy("Astrid");
    Explore();
    VisitTheRest();
    FindUnreached();
}

// The numbers of a hit that the player lands, the blood of one taken, and the kill feed come in a fight.
bool Tour::HasSeenAFight() const {
    return std::ranges::all_of(
        std::initializer_list<const char*>{"damage_info_view", "player_damage_view", "notify_game_hud"},
        [this](const char* view) { return _seen.contains(view); });
}

// No control of the match starts a drag, so the tour does what a bag slot's view would: it takes the primary weapon
// from its tile and drops it on the other weapon's, whose slot is taken. The drop is refused, and the icon flies back.
// The icon is pictured where the drop lands, and on its way back; the bag is as it was.
void Tour::DragAnItem() {
    using GameCore::InventorySystem::ItemBag;
    constexpr uint8_t From = 1, Onto = 2;  // the primary and the secondary weapon's slots
    constexpr int Steps = 24;
    MatchServices* match = MatchServices::RunningRound();
    if (!match) throw Engine::Error("There is no match to drag an item in");
    auto& drag = match->Container().Resolve<GameCore::DragSystem::IDraggableDataContextProvider<GameEntity>>();
    const auto& inventory = match->Container().Resolve<GameCore::InventorySystem::IInventoryManager<GameEntity>>();
    const GameLayer::UserInterface::Panels::GameHud::LocalAvatars avatars(
        match->Container().Resolve<GameLayer::UserInterface::Panels::GameHud::IUserEntitiesManager>());
    GameEntity* avatar = nullptr;
    std::shared_ptr<ItemBag> bag;
    _player.Await("both weapons in the avatar's bag", [&] {
        avatar = avatars.LastLiving();
        return avatar && avatar->hasUniqueNetworkId() && inventory.TryGetBag(avatar->uniqueNetworkId().Value, bag) &&
               bag->HasItem(From) && bag->HasItem(Onto);
    });
    const GameCore::InventorySystem::ItemSlotInfo held = bag->GetSlot(From);
    const GameCore::InventorySystem::Data::Interfaces::IItemInfo* info = nullptr;
    if (!Engine::Content::Load<GameCore::InventorySystem::ItemCatalogs>("items/catalogs")->TryGetItem(held.Item, info))
        throw Engine::Error("The primary weapon is in no catalog");

    const Engine::Node& weapons = _player.AwaitView("equipment_hud_view");
    const Engine::Vector2 start = TouchScreen::CentreOf(*weapons.Find("Switch/Tiles/Primary"));
    const Engine::Vector2 end = TouchScreen::CentreOf(*weapons.Find("Switch/Tiles/Secondary"));
    drag.BeginDrag(*avatar, From, *info, start);
    for (int step = 1; step <= Steps; ++step) {
        _player.Wait(1.0f / 60);
        drag.Drag(glm::mix(start, end, static_cast<float>(step) / Steps));
    }
    _player.Await("the dragged icon to be seen", [&] { return _seen.contains("draggable_view"); });
    drag.Drop(*avatar, Onto);
    drag.EndDrag();

    const Engine::Ref<Engine::Node> view = ScriptedPlayer::View("draggable_view");
    const Engine::Node& icon = *view->Find("Item");
    _player.Await("the icon half way back", [&] {
        return Engine::Distance(TouchScreen::CentreOf(icon), start) < Engine::Distance(start, end) / 2;
    });
    const Areas areas = DrawnAreas({view});
    if (areas.contains("draggable_view"))
        _player.Picture("draggable_view_flying_back", PictureOf(areas.at("draggable_view")));
    else
        _faults.insert("draggable_view: the icon of a refused drop did not fly back");
    _player.Await("the icon to go", [&] { return DrawnAreas({view}).empty(); });
    const GameCore::InventorySystem::ItemSlotInfo after = bag->GetSlot(From);
    if (after.Item != held.Item || after.ItemCount != held.ItemCount)
        _faults.insert("draggable_view: a refused drop moved the item");
}

void Tour::Go(const std::string& view, const std::string& key, int index) {
    _player.Press(view, key, index);
    _player.Wait(SettlingSeconds);
}

// By the view's own way back, or else by the key that every screen answers.
void Tour::Close(const std::string& view) {
    constexpr int MostSteps = 4;
    for (int step = 0; step < MostSteps && ScriptedPlayer::View(view); ++step) {
        const std::vector<Button> here = ButtonsWithinReach();
        const auto back = std::ranges::find_if(
            here, [&](const Button& button) { return button.View == view && LeadsBack(button.Key); });
        back != here.end() ? TouchScreen::Tap(*back->Node) : TouchScreen::Press(Engine::Key::Escape);
        _player.Wait(SettlingSeconds);
    }
    if (ScriptedPlayer::View(view)) {
        _player.Picture("stalled");
        throw Engine::Error("There is no way out of " + view);
    }
}

// The question is seen, and the player stays.
void Tour::AskToLeaveTheMatch() {
    Go("input_game_hud", "Options");
    Go("game_options_view", "Home");
    Go("message_box_double_view", "ButtonClick", 0);
    Close("game_options_view");
}

// The screens that take more than one press, or a press that leaves the menu.
void Tour::VisitTheRest() {
    Go("main_menu_view", "OptionsClick");
    Go("options_menu_view", "GameClick");
    Go("options_menu_game_view", "ControlClick");
    Go("options_control_view", "UiCustomsClick");
    Explore();
    Close("options_custom_ui_view");
    SetAPassword();
    Close("options_menu_view");

    for (const char* category : {"Avatar", "Primary", "Secondary", "Ship"}) Recolour(category);
    OpenTheConsole();
    ChooseARegion();
}

// Another player of the same services asks to be this one's friend, the menu brings the notice, and the player
// accepts in the list of friends. The services are those in this process, with their data in the profile.
void Tour::BeInvitedBy(const std::string& name) {
    constexpr float MostSecondsForTheNotice = 15;
    Server::Backend backend(Server::BackendOptions::ForDataFolder(Engine::Profile::Folder() + "/server", true));
    Online::BackendClient other(
        Online::MakeEmbeddedBackendLink([&](std::string_view request) { return backend.Handle(request); }));
    const auto answered = [&] { _player.Await("the backend", [&] { return other.RequestsInFlight() == 0; }); };
    const std::string target = ScriptedPlayer::Get<GameCore::DataContexts::IUserDataContext>().AccountInfo()->IdStg();
    other.LoginWithDevice(DeviceCode("device of " + name), true, {}, {});
    answered();
    other.SetName(name, {}, {});
    other.CallFunction("FriendFollowRequest", Json::Value::Object({{"TargetId", target}}), {}, {}, {});
    answered();

    for (const float end = Engine::Time::Now() + MostSecondsForTheNotice;
         Engine::Time::Now() < end && !_seen.contains("notify_message_view");)
        _player.Wait(SettlingSeconds);
    _player.Wait(SettlingSeconds);
    Go("main_menu_view", "FriendsClick");
    Go("friends_view", "ApproveClick");
    Close("friends_view");
}

// With a password, the export screen asks for it first.
void Tour::SetAPassword() {
    const std::string profile = "options_menu_profile_view", security = "options_menu_account_security_view";
    const std::string gate = "options_menu_account_password_view", password = "sesame";
    Go("options_menu_view", "ProfileClick");
    Go(profile, "SecurityClick");
    _player.Type(security, password, 0);
    _player.Type(security, password, 1);
    Go(security, "ApplyClick");
    Go("message_box_view", "ButtonClick");
    Close(security);

    Go(profile, "ExportClick");
    _player.Type(gate, password);
    Go(gate, "ApplyClick");
    Close("options_menu_account_export_view");
}

// Each store leads to the recolouring of its item.
void Tour::Recolour(const std::string& category) {
    const std::map<std::string, std::string> names{
        {"Avatar", "avatar"}, {"Primary", "primary_weapon"}, {"Secondary", "secondary_weapon"}, {"Ship", "ship"}};
    const std::string& name = names.at(category);
    Go("main_menu_view", "InventoryClick");
    Go("inventory_view", "Select" + category + "ItemClick");
    Go(name + "_store_view", "RecolorClick");
    _player.AwaitView("colored_" + name + "_view");
    Explore();
    Close("colored_" + name + "_view");
    Close(name + "_store_view");
    Close("inventory_view");
}

// Taps on the code's cells of the screen, at their outer edges, clear of every button.
void Tour::OpenTheConsole() {
    constexpr float SecondsForEarlierTapsToLapse = 11;
    _player.Wait(SecondsForEarlierTapsToLapse);
    auto& configs = ScriptedPlayer::Get<GameCore::Configuration::ConfigManager>();
    for (const unsigned cell : configs.GetConfig<GameCore::GameConsole::DeveloperConsoleConfig>().AccessCode()) {
        const Engine::Vector2 place(cell % 3 == 0 ? 0.002f : 0.998f, (static_cast<float>(cell / 3) + 0.5f) / 5);
        TouchScreen::Tap(place * Engine::Vector2(Engine::Screen::Size()));
    }
    _player.AwaitView("game_console");
    _player.Wait(SettlingSeconds);
    Close("game_console");
}

// Last, as it goes back to the start.
void Tour::ChooseARegion() {
    Go("main_menu_view", "OptionsClick");
    Go("options_menu_view", "ProfileClick");
    Go("options_menu_profile_view", "ServerSelection");
    _player.AwaitView("servers_list");
    _player.Wait(SettlingSeconds);
    Go("servers_list", "Refresh");
    Go("servers_list", "SelectRegion");
    Go("servers_list", "ApplySelected");
    _player.ReachMenu();
}

// Every view of the screens tables is a place to reach, and the list of exceptions stays true.
void Tour::FindUnreached() {
    const auto& configs = ScriptedPlayer::Get<GameCore::Configuration::ConfigManager>();
    const auto& views = configs.GetConfig<GameCore::UserInterfaceFramework::UiConfiguration>().ViewsData().Views();
    for (const auto& [view, info] : views) {
        if (_seen.contains(view) || NeverShown().contains(view)) continue;
        _faults.insert(view + (_blank.contains(view) ? ": was shown, and never drew anything" : ": never reached"));
    }
    for (const auto& [view, reason] : NeverShown()) {
        if (!views.Find(view)) _faults.insert(view + ": is in no screens table");
        if (_seen.contains(view)) _faults.insert(view + ": was shown, though " + reason);
    }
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

// A view is looked over once it has settled, and seen once it draws something: a view that comes empty, such as the
// kill feed before the first kill, waits for what it is there to show. One that goes sooner, such as a blind, is seen
// as it came. Each is pictured as the part of the screen that it draws on.
void Tour::WatchViews() {
    constexpr float LookAfterSeconds = 0.9f;
    const std::vector<Engine::Ref<Engine::Node>> views = ScriptedPlayer::Views();
    const bool waiting = std::ranges::any_of(views, [&](const auto& view) { return !_seen.contains(view->Name()); });
    const Areas areas = waiting ? DrawnAreas(ScriptedPlayer::ViewsInSight()) : Areas{};
    const float now = Engine::Time::Now();
    std::map<std::string, float> shown;
    for (const auto& view : views) {
        const std::string& name = view->Name();
        const auto known = _shownSince.find(name);
        float& since = shown[name] = known == _shownSince.end() ? now : known->second;
        const bool seen = _seen.contains(name);
        const auto area = areas.find(name);
        if (known == _shownSince.end() && !seen) Inspect(*view, false);
        const bool covered = !_shots.empty() && !seen && IsCovered(name, areas);
        if (!seen && (covered || area == areas.end())) {
            if (covered) _covered.insert(name);
            if (!covered) _blank.insert(name);
            _drawnSince.erase(name);
            _poses.erase(name);
            // What it drew went, or went out of sight, before it rested.
            if (const auto arrival = _arrivals.find(name); arrival != _arrivals.end()) {
                _seen.insert(name);
                _player.Picture(name, arrival->second);
                _arrivals.erase(arrival);
            }
            continue;
        }
        // Out from under a cover, it is looked at as if it had just come.
        if (_covered.erase(name)) since = now;
        if (!seen && !HasItsContent(*view)) {
            _drawnSince.erase(name);
            _arrivals.erase(name);
            _poses.erase(name);
            continue;
        }
        if (!seen && _drawnSince.try_emplace(name, now).second) _arrivals[name] = PictureOf(area->second);
        if (now - since < LookAfterSeconds) continue;
        if (!_shots.empty() && !seen && !HasSettled(*view, now - _drawnSince[name], area->second)) continue;
        since = Engine::Infinity;
        _arrivals.erase(name);
        Inspect(*view);
        if (seen) continue;
        _seen.insert(name);
        _drawnSince.erase(name);
        _player.Picture(name, PictureOf(area->second));
    }
    for (const auto& [name, since] : _shownSince) {
        if (shown.contains(name)) continue;
        _poses.erase(name);
        _drawnSince.erase(name);
        if (_covered.erase(name)) continue;
        const auto arrival = _arrivals.find(name);
        if (arrival == _arrivals.end()) continue;
        if (_seen.insert(name).second) _player.Picture(name, arrival->second);
        _arrivals.erase(arrival);
    }
    _shownSince = std::move(shown);
}

// Some views come before what they are there to show: the result counts its experience up for as long as it offers
// to skip that, and the list of friends waits for a friend.
bool Tour::HasItsContent(const Engine::Node& view) {
    if (view.Name() == "friends_view") {
        GameCore::DataContexts::IFriendsDataContext::FriendList friends;
        ScriptedPlayer::Get<GameCore::DataContexts::IFriendsDataContext>().FillFriendList(friends);
        return std::ranges::any_of(friends, [](const auto& friendInfo) {
            return friendInfo.Status == GameCore::Backend::Friends::FriendStatus::Confirmed;
        });
    }
    return std::ranges::none_of(
        view.GetComponentsInChildren<GameCore::UserInterfaceFramework::Binder::ButtonBinder>(),
        [](const auto& button) { return button->TriggerKey() == "Skip" && button->GetNode().ActiveInHierarchy(); });
}

// A view that is pictured waits until nothing in it moves or fades, such as a banner coming in, and one that never
// rests is pictured after a while all the same. Should it go before it rests, the picture is the one taken when it
// first could have been.
bool Tour::HasSettled(const Engine::Node& view, float drawnFor, const Engine::Rect& area) {
    constexpr float MostSeconds = 4;
    std::vector<float> pose = ScriptedPlayer::PoseOf(view);
    const auto [known, first] = _poses.try_emplace(view.Name(), pose);
    if (first) {
        _arrivals[view.Name()] = PictureOf(area);
        return false;
    }
    const bool still = ScriptedPlayer::IsStill(known->second, pose);
    known->second = std::move(pose);
    if (!still && drawnFor < MostSeconds) return false;
    _poses.erase(known);
    return true;
}

Engine::Bitmap Tour::PictureOf(const Engine::Rect& area) const {
    return _shots.empty() ? Engine::Bitmap() : Crop(Engine::Graphics::Capture(), area);
}

// Two names of one picture are two views, or two moments, that look the same to the pixel.
std::vector<std::string> Tour::FindAlike(const std::map<std::string, std::string>& pictures) {
    std::map<std::string, std::string> first;
    std::vector<std::string> faults;
    for (const auto& [name, digest] : pictures) {
        const auto [known, isNew] = first.try_emplace(digest, name);
        if (!isNew) faults.push_back(name + ": the same picture as " + known->second);
    }
    return faults;
}

// The match's options lie over the HUD, and the blinds over everything: a view that came beneath them, such as the
// respawn panel after a death there or the HUD while the match loads, is pictured once they have gone.
bool Tour::IsCovered(const std::string& view, const Areas& areas) {
    static const std::set<std::string> covers{"game_options_view", "scene_loader_view", "loading"};
    const auto& configs = ScriptedPlayer::Get<GameCore::Configuration::ConfigManager>();
    const auto& views = configs.GetConfig<GameCore::UserInterfaceFramework::UiConfiguration>().ViewsData().Views();
    const auto layerOf = [&](const std::string& name) {
        const auto* info = views.Find(name);
        return info ? info->Layer() : 0;
    };
    const auto area = areas.find(view);
    return area != areas.end() && std::ranges::any_of(areas, [&](const auto& cover) {
               return covers.contains(cover.first) && layerOf(cover.first) > layerOf(view) &&
                      cover.second.Overlaps(area->second);
           });
}

// What moves in as a view comes is judged only once it has settled.
void Tour::Inspect(const Engine::Node& view, bool settled) {
    const auto report = [&](const std::string& fault) { _faults.insert(view.Name() + ": " + fault); };
    for (const auto& element : view.GetComponentsInChildren<GameCore::UserInterfaceFramework::Views::ViewElement>()) {
        if (!element->Context()) continue;
        for (const std::string& key : element->Context()->UnmatchedKeys()) report("nothing is published under " + key);
    }
    for (const auto& label : view.GetComponentsInChildren<Engine::Label>()) {
        static const std::regex placeholder(R"(\$(NoDef|InvFrm)\$)");
        if (std::regex_search(label->Text(), placeholder)) report(label->Name() + " shows " + label->Text());
        if (settled && label->IsCutShort()) report(label->Name() + " has no room for '" + label->Text() + "'");
    }
    if (!settled) return;
    const Engine::Rect screen = Engine::Rect::FromMinMax({-1, -1}, Engine::Vector2(Engine::Screen::Size()) + 1.0f);
    for (const auto& control : view.GetComponentsInChildren<Engine::Selectable>()) {
        if (control->GetComponentInParent<Engine::ScrollView>()) continue;
        const auto corners = control->GetRectTransform().WorldCorners();
        if (!screen.Contains(corners[0]) || !screen.Contains(corners[2]))
            report(control->Name() + " is off the screen");
    }
}

}
