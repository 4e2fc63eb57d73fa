// The HUD's views and rankings on their own, without a match.
#include <gmock/gmock.h>

#include "game/ecs/model/game/game_context.h"
#include "game/gameplay/combat/inventory/item_bag.h"
#include "game/gameplay/combat/items/infos/item_catalogs.h"
#include "game/gameplay/modes/configs/game_mode_info.h"
#include "game/ui/hud/damage/blood_shader_controller.h"
#include "game/ui/hud/highlights/highlight_presenters.h"
#include "game/ui/hud/results/match_standings.h"
#include "game/ui/hud/scores/collection_layout_control.h"
#include "game/ui/hud/scores/statistics_infos.h"
#include "game/ui/hud/status/equipment_game_hud_presenter.h"
#include "game/ui/hud/widgets/drag_controller.h"
#include "platform/base/loop.h"
#include "platform/base/text.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/graphics/image.h"
#include "platform/canvas/graphics/label.h"
#include "platform/canvas/text/rich_text.h"
#include "platform/localisation/localisation.h"
#include "platform/render/graphics.h"
#include "platform/render/screen.h"
#include "platform/render/shader.h"
#include "platform/window/window.h"
#include "tests/support/game/ui_rig.h"
#include "tests/support/touch_screen.h"

namespace GameLayer::UserInterface::Panels::GameHud::GameOver {
namespace {

using Engine::Vector2;
using testing::ElementsAre;
using Testing::UiRig;

// Gives each test a rented context and a rig that shows single views of the HUD bound to it. Being
// Tracked, the fixture can be named as the owner of the subscriptions that the tests make.
class HudViews : public testing::Test, public Engine::Tracked {
protected:
    // Declared before the rig, so that it is destroyed after it and the views never outlast the
    // context they are bound to.
    BindContextPtr _context = BindContext::Pool().Rent();
    UiRig _ui;
};

TEST(Standings, TiesGoToTheEarlierUserAndNobodyLeadsWithNothing) {
    using GameCore::Network::UserTag;
    const UserId local{UserTag::Player, 1}, tied{UserTag::Bot, 1}, best{UserTag::Bot, 2};
    UsersStatistics table;
    // Two users are level in kills and score, and the third has the best score but no kills.
    table[local] = {.Name = "", .Kills = 2, .Score = 5};
    table[tied] = {.Name = "", .Kills = 2, .Score = 5};
    table[best] = {.Name = "", .Score = 9};

    // Places follow the score, and of the two that are level the first user comes before the
    // second. A user that is not in the table gets the last place, 3.
    EXPECT_THAT((std::vector{GetUserPlace(best, table), GetUserPlace(local, table), GetUserPlace(tied, table),
                             GetUserPlace({}, table)}),
                ElementsAre(1, 2, 3, 3));
    // The title goes by kills, since the user with the best score does not get it, and a tie gives
    // it to one user only. Nobody has an assist here, and a best of zero earns nothing.
    EXPECT_TRUE(GetMvpState(local, table));
    EXPECT_FALSE(GetMvpState(tied, table));
    EXPECT_FALSE(GetAssistState(local, table));
}

TEST(Standings, BandsAreTheWinnerTheUpperHalfAndTheRest) {
    // The half is rounded up for an odd number: of 3 users place 2 still belongs to the upper
    // half, while of 2 users place 2 does not. The first place is band 1 even when there is only
    // one user.
    for (const auto& [place, users, band] :
         {std::tuple{1, 1, 1}, {1, 8, 1}, {4, 8, 2}, {5, 8, 3}, {2, 3, 2}, {2, 2, 3}})
        EXPECT_EQ(GetRatingBand(place, users), band) << place << " of " << users;
}

// The seconds are rounded and the tenths are cut off, each from the same number, so the two texts
// do not form one decimal: 2.96 gives "3" and "9", and 1.5 gives "2" and "5".
TEST(Recharge, ShowsRoundedSecondsBesideTheTenths) {
    for (const auto& [remaining, seconds, tenths] :
         {std::tuple{0.7f, "1", "7"}, {2.96f, "3", "9"}, {1.2f, "1", "2"}, {0.02f, "0", "0"}, {1.5f, "2", "5"}})
        EXPECT_EQ(EquipmentGameHudPresenter::RechargeTexts(remaining),
                  (std::pair<std::string, std::string>{seconds, tenths}))
            << remaining;
}

// A number that changes every frame writes its text only when the whole changes; the text must never lag behind the
// one that formatting each frame gives, at the halves, across zero and back.
TEST(WholeNumberText, WritesAgainOnlyWhenTheWholeChanges) {
    WholeNumberText text("{0:F0}m");
    std::vector<float> numbers;
    // Steps of a sixteenth are exact in binary, so the sweep lands exactly on the halves and on
    // zero.
    for (float number = 3.0f; number > -3.0f; number -= 0.0625f) numbers.push_back(number);
    // The awkward cases: both zeros, the neighbours of a half on either side, numbers far larger
    // than the sweep, and 7.25 after 7, which must not write again.
    for (const float number : {-0.0f, 0.0f, 0.49999997f, 0.5f, 0.50000006f, 2.5f, 1e9f, -1e9f, 7.0f, 7.25f})
        numbers.push_back(number);
    int writes = 0;
    std::string shown;
    for (const float number : numbers) {
        const bool changed = text.Update(number);
        const std::string expected = Localisation::Format("{0:F0}m", number);
        EXPECT_EQ(text.Text(), expected) << number;
        // Update has to return true exactly when the text differs from the one before. The
        // remembered text starts empty, so the first number counts as a change.
        EXPECT_EQ(changed, expected != shown) << number;
        shown = expected;
        writes += changed;
    }
    EXPECT_LT(writes, 25) << "a sweep over six wholes in sixteenths writes each whole's text about once";
}

// Answers for one bag, and takes the moves that it is asked for.
class OneBag final : public GameCore::InventorySystem::IInventoryManager<GameEntity> {
public:
    using ItemBag = GameCore::InventorySystem::ItemBag;

    bool HasBag(uint16_t) const override { return true; }
    void AddBag(uint16_t, const std::vector<ItemId>&) override {}
    void RemoveBag(uint16_t) override {}
    // Assigns the bag and turns the assigned pointer into the result, so true means that there is
    // a bag. The id is ignored, here as in HasBag.
    bool TryGetBag(uint16_t, std::shared_ptr<ItemBag>& bag) const override { return bool(bag = Bag); }
    bool TryLinkBag(GameEntity&) override { return true; }
    bool TryUnlinkBag(GameEntity&) override { return true; }
    bool RequestItem(GameEntity&, uint8_t, ItemId, uint16_t) override { return false; }
    bool RemoveItem(GameEntity&, uint8_t, uint16_t) override { return false; }
    bool MoveItem(GameEntity& source, uint8_t from, uint8_t to, uint16_t count) override {
        // Passes a move within one entity on to the overload for two, so that both kinds are
        // recorded in one place.
        return MoveItem(source, from, source, to, count);
    }
    bool MoveItem(GameEntity&, uint8_t, GameEntity&, uint8_t to, uint16_t count) override {
        // Notes the target slot and the count but leaves the bag as it is. The test can therefore
        // see what was asked for without the slots changing under it.
        Moved.emplace_back(to, count);
        return true;
    }

    // Nine slots, empty at first; tests put items in directly.
    std::shared_ptr<ItemBag> Bag = std::make_shared<ItemBag>(std::vector<ItemId>(9));
    std::vector<std::pair<uint8_t, uint16_t>> Moved;
};

TEST(DragController, MovesTheWholeStackOfTheSourceSlot) {
    UiRig ui;
    OneBag inventory;
    UIControls::DragController drag(ui.Container->Resolve<IUiManager>(), inventory);
    GameContext game;
    GameEntity& holder = game.CreateEntity();
    holder.AddUniqueNetworkId(1);
    // Five pieces go into slot 2, which is where the drag starts.
    inventory.Bag->TryAddItem(2, {1, 1}, 5);

    bool dropped = false;
    drag.DropOp.Add(&ui, [&] { dropped = true; });
    const GameCore::InventorySystem::Data::Interfaces::IItemInfo* rifle = nullptr;
    // The pointer is filled by this call and followed in the next one, so the test stops here if
    // the catalogue lacks the item.
    ASSERT_TRUE(
        Engine::Content::Load<GameCore::InventorySystem::ItemCatalogs>("items/catalogs")->TryGetItem({1, 1}, rifle));
    drag.BeginDrag(holder, 2, *rifle, {0, 0});
    // The drop names only the target slot. The count of 5 in the recorded move must come from the
    // stack in the source slot.
    drag.Drop(holder, 7);
    drag.EndDrag();
    EXPECT_THAT(inventory.Moved, ElementsAre(std::pair<uint8_t, uint16_t>(7, 5)));
    EXPECT_TRUE(dropped);
    // Called while the rig and the inventory that the controller refers to are still there.
    drag.Dispose();
}

TEST_F(HudViews, BloodLightsOnePieceThenHoldsAndFades) {
    Rx::ReactiveCommand<Vector2> hits;
    _context->Trigger("HitDirection", hits);
    _ui.Show("player_damage_view", *_context);
    // Reads the shader's global values and not the view, since that is where the view leaves its
    // result.
    const auto blood = [] { return Engine::Shader::Globals().GetFloats(Engine::Shader::PropertyToId("BloodCoefs")); };

    // The directions along the axes land four pieces apart: (0, -1) on 0, (-1, 0) on 4 and (0, 1)
    // on 8.
    for (const auto& [direction, piece] : {std::pair{Vector2(0, -1), 0}, {{-1, 0}, 4}, {{0, 1}, 8}, {{1, -1}, 15}}) {
        hits.Execute(direction);
        // The piece is still full after 0.2 seconds, about half gone after 0.625 and dark after
        // 1.125. Each round waits until the whole ring is at 0, so no light is left for the next
        // direction.
        UiRig::Wait(0.2f);
        EXPECT_EQ(blood()[piece], 1);
        UiRig::Wait(0.425f);
        EXPECT_NEAR(blood()[piece], 0.5f, 0.06f);
        UiRig::Wait(0.5f);
        EXPECT_EQ(std::ranges::max(blood()), 0);
    }
}

TEST_F(HudViews, TheFeedKeepsTheNewestLinesInOrderUntilTheyExpire) {
    Rx::ReactiveCommand<std::string> lines;
    _context->Trigger("NotifyMessage", lines);
    const Engine::Node& view = _ui.Show("notify_game_hud", *_context);

    // Seven lines are sent at once, more than the feed holds. The five newest stay, from 6 at the
    // top down to 2.
    for (int line = 0; line < 7; ++line) lines.Execute(std::to_string(line));
    UiRig::Wait(1);
    // Keyed by height with the greatest first, so that walking through the map reads the screen
    // from the top down. Two labels at the same height would overwrite each other and make the
    // text too short.
    std::map<float, std::string, std::greater<>> downwards;
    for (const auto& label : view.GetComponentsInChildren<Engine::Label>())
        downwards[TouchScreen::CentreOf(label->GetNode()).y] = label->Text();
    std::string order;
    for (const auto& [y, text] : downwards) order += text;

    EXPECT_EQ(order, "65432");
    UiRig::Wait(4);
    EXPECT_THAT(UiRig::Texts(view), testing::IsEmpty());
}

// The widest line that the feed can be given, in each language: a name of the most letters that a player may take,
// in the widest letter, beside the widest bot's name and beside another such player. Each stands whole on the screen
// as it comes and while it stays, and none of it is cut short. The canvas is never narrower than its reference, so one
// shape tells for all.
TEST_F(HudViews, EveryLineOfTheFeedStandsWholeOnTheScreen) {
    constexpr int LongestPlayerName = 25;  // what the backend lets a name be
    Rx::ReactiveCommand<std::string> lines;
    _context->Trigger("NotifyMessage", lines);
    const Engine::Node& view = _ui.Show("notify_game_hud", *_context);
    // A first line is sent only to bring a label into being, whose font and size then serve to
    // measure the names.
    lines.Execute("-");
    UiRig::Wait(0.1f);
    const Engine::Label& style = *view.GetComponentsInChildren<Engine::Label>().at(0);
    // Compares texts by the width they have in the feed's own style. The list must not be empty,
    // as the greatest element is read without a check.
    const auto widest = [&](const std::vector<std::string>& texts) {
        return *std::ranges::max_element(
            texts, [&](const auto& a, const auto& b) { return style.WidthOf(a) < style.WidthOf(b); });
    };
    // A name may hold any printable letter, so each is tried: those of the Latin, Greek and Cyrillic alphabets, and the
    // signs, as the feed writes them.
    std::vector<std::string> names;
    for (const auto& [first, last] :
         {std::pair<char32_t, char32_t>{0x21, 0x7E}, {0xA1, 0x17F}, {0x391, 0x3C9}, {0x400, 0x45F}}) {
        // Makes a name of 25 equal letters for each letter of the range, both ends included.
        // Escaping keeps signs such as < from being read as markup, which would make the name
        // narrower than it is.
        for (char32_t letter = first; letter <= last; ++letter)
            names.push_back(
                Engine::RichText::Escape(Engine::FromCodePoints(std::u32string(LongestPlayerName, letter))));
    }
    const std::string player = "<color=#ddc604>" + widest(names) + "</color>";

    // Half a pixel is allowed on each side, so that rounding at the screen's edge does not count
    // as standing outside.
    const Engine::Rect screen = Engine::Rect::FromMinMax({-0.5f, -0.5f}, Vector2(Engine::Screen::Size()) + 0.5f);
    for (const std::string& language : Localisation::Languages()) {
        std::vector<std::string> bots;
        for (const std::string& term : Localisation::Terms(language)) {
            // The bots' names are picked from the translations by the start of their term, so
            // names added later are measured too. The test stops if a language has none, because
            // the widest of nothing cannot be taken.
            if (term.starts_with("GAME/BOT_NAME_"))
                bots.push_back("[Ai] " + *Localisation::TryTranslate(term, language));
        }
        ASSERT_THAT(bots, testing::Not(testing::IsEmpty())) << language;
        const std::string bot = "<color=#c03a3c>" + widest(bots) + "</color>";
        const std::string word = " <color=#000000>" +
                                 Engine::ToLower(*Localisation::TryTranslate("GAME/KILL_NOTIFY", language)) +
                                 "</color> ";
        for (const std::string& line : {bot + word + player, player + word + bot, player + word + player}) {
            lines.Execute(line);
            // Checks the lines at each frame for a second and a half rather than once at the end,
            // since a line could leave the screen while it is still moving in. Lines sent earlier
            // may still be there and are checked along with the new one.
            for (const double end = Engine::Time::Now() + 1.5; Engine::Time::Now() < end;) {
                Engine::Loop::Step();
                for (const auto& content : view.GetComponentsInChildren<Engine::CanvasGroup>()) {
                    // Only the moving part of a line that can be seen is measured; one that has
                    // faded out or has not yet appeared may stand anywhere.
                    if (content->GetNode().Name() != "Content" || content->Alpha() < 0.01f) continue;
                    for (const auto& graphic : content->GetNode().GetComponentsInChildren<Engine::Graphic>()) {
                        const Engine::Rect drawn = TouchScreen::ScreenRectOf(graphic->GetNode());
                        // Two opposite corners inside the screen mean that the whole rectangle is
                        // inside.
                        ASSERT_TRUE(screen.Contains(drawn.Min()) && screen.Contains(drawn.Max()))
                            << language << ": " << line << " at " << drawn.x << ", " << drawn.y << " wide "
                            << drawn.width;
                    }
                    for (const auto& label : content->GetNode().GetComponentsInChildren<Engine::Label>())
                        ASSERT_FALSE(label->IsCutShort()) << language << ": " << line;
                }
            }
        }
    }
}

// Relative luminance, of sRGB components.
float Luminance(Engine::Vector3 color) {
    // Undoes the sRGB curve for components between 0 and 1, with the straight piece near black.
    // Black comes out as 0 and white as 1.
    const auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(color.r) + 0.7152f * linear(color.g) + 0.0722f * linear(color.b);
}

// The order of the two colours does not matter. The added 0.05 keeps the division sound for black:
// white on black gives 1.05 / 0.05 = 21, and two equal colours give 1.
float Contrast(Engine::Vector3 a, Engine::Vector3 b) {
    const float first = Luminance(a), second = Luminance(b);
    return (std::max(first, second) + 0.05f) / (std::min(first, second) + 0.05f);
}

// How a colour reads on what is drawn beside it: the pixel just beyond a letter's edge, at each left edge of a stroke
// of that colour. Where strokes stand close that is the next stroke, so the typical edge counts. Empty without edges.
std::vector<float> EdgeContrasts(const Engine::Bitmap& picture, Engine::Vector3 color) {
    // The pixels right at an edge are blends of the letter and its ground. With x as the first
    // pixel that is no longer the colour, the one at x + 2 is compared, past the blend.
    constexpr int Beyond = 2;
    const auto at = [&](int x, int y) { return Engine::Vector3(picture.Get(x, y)); };
    std::vector<float> contrasts;
    for (int y = 0; y < picture.Size().y; ++y) {
        // The bounds keep both x - 1 and x + 2 inside the picture.
        for (int x = 1; x + Beyond < picture.Size().x; ++x) {
            if (Engine::Distance(at(x - 1, y), color) < 0.04f && Engine::Distance(at(x, y), color) >= 0.04f)
                contrasts.push_back(Contrast(color, at(x + Beyond, y)));
        }
    }
    // Sorted so that the caller can take the middle element as the typical edge. The list may be
    // empty, so its size has to be checked first.
    std::ranges::sort(contrasts);
    return contrasts;
}

// The colours of a line are fixed, light and dark among them, and each must read on what the line draws it on, over
// a grey world.
TEST(KillFeed, TheNamesAndTheWordEachReadOnTheirLine) {
    const Engine::Vector2Int size{1920, 1080};
    // The picture is taken from what is drawn, so a window is needed, but it stays off the screen.
    Engine::Window window{{Engine::WindowMode::Offscreen, size, "", false}};
    const Engine::Ref<Engine::Node> root = TouchScreen::Show(
        "Image: {color: '#6E7480'}\nchildren: [{use: /views/hud/parts/kill_line, RectTransform: {size: [1200, 80]}}]",
        size);
    // As a line of the flow shows it, whose world stands behind.
    root->Find("Content")->GetComponent<Engine::Image>()->SetColor({0, 0, 0, 0});
    root->Find("Content")->GetComponent<Engine::CanvasGroup>()->SetAlpha(1);

    // Each colour is given twice, as the code written into the text and as the components, brought
    // to the range 0 to 1, that are looked for in the picture. The two must be changed together.
    for (const auto& [code, color] : {std::pair{"#ddc604", Engine::Vector3(0xdd, 0xc6, 0x04) / 255.0f},
                                      {"#4cb5fe", Engine::Vector3(0x4c, 0xb5, 0xfe) / 255.0f},
                                      {"#c03a3c", Engine::Vector3(0xc0, 0x3a, 0x3c) / 255.0f},
                                      {"#000000", Engine::Vector3(0)}}) {
        root->Find("Line")->GetComponent<Engine::Label>()->SetText(
            Engine::Format("<color={0}>Wolf Mike</color>", code));
        Engine::Loop::Step();
        const std::vector<float> contrasts = EdgeContrasts(Engine::Graphics::Capture(), color);
        // Enough edges must be found for the middle one to mean anything; with none, the index on
        // the next line would be out of range.
        ASSERT_GT(contrasts.size(), 50u) << code;
        EXPECT_GE(contrasts[contrasts.size() / 2], 4.5f) << code;
    }
}

// A team's cells in the scoreboard are the team's colour, which the bases and the capture panel wear too, and their
// white text must read on it; so must the white figures of the local player's row.
TEST(StatisticsTable, WhiteTextReadsOnEveryTeamsCellsAndOnTheLocalRow) {
    const Engine::Vector2Int size{1920, 1080};
    Engine::Window window{{Engine::WindowMode::Offscreen, size, "", false}};
    const Engine::Ref<Engine::Node> root =
        TouchScreen::Show("Image: {color: '#0B111A'}\nchildren: [{use: /views/hud/table}]", size);
    auto& table = *root->GetComponentInChildren<UIControls::CollectionLayoutControl>();
    // The teams' colours come from the game's own tables, so a colour changed there is tested
    // without a change here.
    const auto& modes = *Engine::Content::Load<GameCore::SessionModes::GameModeData>("tables/game_modes");

    std::vector<std::pair<std::string, Engine::Color>> backings;
    for (const std::string mode : {"team_deathmatch", "capture_point"}) {
        for (const auto& team : modes[mode].LobbyConfig().Teams())
            backings.emplace_back(mode + " " + team.TeamName(), team.TeamColor());
    }
    // The local row's backing, as the presenter sets it.
    backings.emplace_back("local row", Engine::Color{1, 0.75f, 0.25f, 0.3f});
    for (const auto& [name, backing] : backings) {
        // Each backing is used for both the player's row and the team's, so the white figures of
        // both kinds of cell are drawn on it. The local row's colour is mostly transparent, and
        // the picture shows it mixed with the dark ground behind the table.
        const UserInterface::GameHud::UserStatisticsInfo row({}, "", 38, 12, 7, 1450, "Pulse Rifle", "", "", backing,
                                                             {}, {});
        const UserInterface::GameHud::TeamStatisticsInfo team(0, "Team Aurora", 27, backing, {}, {row});
        // Empties the table first, so that no cells with the backing before are left in the
        // picture.
        table.Clear();
        table.Fill({0,
                    {{{}, 0, {team.NameCell, team.ScoreCell, row.KillsCell}},
                     {{}, 0, {row.ScoreCell, row.PrimaryCell, row.AssistsCell}}}});
        Engine::Loop::Step();
        const std::vector<float> contrasts = EdgeContrasts(Engine::Graphics::Capture(), Engine::Vector3(1));
        ASSERT_GT(contrasts.size(), 50u) << name;
        EXPECT_GE(contrasts[contrasts.size() / 2], 4.5f) << name;
    }
}

TEST_F(HudViews, AnObjectiveMarkerShowsItsDistanceAgainAtEveryBind) {
    using Highlights::Objectives::ObjectiveHighlightDataContext;
    const Highlights::HighlightCategorySettings category;
    ObjectiveHighlightDataContext marker(category);
    marker.Bind(*_context);
    Rx::ReactiveProperty<bool> fromView;
    // Plays the part of a view that writes back: the false set here travels through the two-way
    // binding to the marker.
    _context->Bind("StatusEnabled", fromView, RelationType::TwoWay);
    fromView.SetValue(false);

    const BindContextPtr next = BindContext::Pool().Rent();
    // The marker is bound to a second context, where the false from the first must not live on.
    // The local flag starts as false, so it can turn true only through a delivery at this bind.
    marker.Bind(*next);
    bool enabled = false;
    next->Bind<bool>("StatusEnabled", this, [&](bool value) { enabled = value; });
    EXPECT_TRUE(enabled);
}

TEST_F(HudViews, ASecondaryWeaponInUseAtBindIsShownSelected) {
    // The slot in use is the secondary one before the view is shown, and nothing changes
    // afterwards. The selection must therefore come from the first delivery.
    Rx::ReactiveProperty<uint8_t> primary{1}, secondary{2}, used{2};
    _context->Bind("PrimaryEquipmentKey", primary);
    _context->Bind("SecondaryEquipmentKey", secondary);
    _context->Bind("SwitchControl", used);
    const Engine::Node& tiles = *_ui.Show("equipment_hud_view", *_context).Find("Switch/Tiles");

    // The tile of the weapon in use is the wider one, which makes the selection measurable on the
    // screen.
    EXPECT_GT(TouchScreen::ScreenRectOf(*tiles.Find("Secondary")).width,
              TouchScreen::ScreenRectOf(*tiles.Find("Primary")).width);
}

TEST_F(HudViews, APadUnboundInMidDragSendsItsLastValuesAtTheNextBind) {
    Rx::ReactiveProperty<Engine::Rect> zone{{0, 0, 400, 400}};
    bool dragging = false;
    float rate = 0;
    _context->Bind("AimRect", zone);
    _context->Signal<bool>("DragState", this, [&](bool state) { dragging = state; });
    _context->Signal<float>("XDrag", this, [&](float value) { rate = value; });
    Engine::Node& view = _ui.Show("input_game_hud", *_context);
    // Starts 50 pixels off the centre in both directions, still on the pad.
    const Vector2 at = TouchScreen::CentreOf(*view.Find("Pad/AimZone")) + Vector2(50);
    TouchScreen::Down(at);
    TouchScreen::Move(at + Vector2(60, 0));
    // The rest means something only if a drag is under way and has given a rate above 0. The
    // finger is not lifted at any later point.
    ASSERT_TRUE(dragging && rate > 0);
    const float moving = rate;

    auto& element = *view.GetComponent<Framework::Views::ViewElement>();
    // Losing its context in the middle of the drag, the pad sends nothing more to it, so the
    // listeners there keep the last state and rate.
    element.DropContext();
    EXPECT_TRUE(dragging);
    EXPECT_EQ(rate, moving);

    BindContextPtr next = BindContext::Pool().Rent();
    bool nextDragging = false;
    float nextRate = 0;
    next->Bind("AimRect", zone);
    // The listeners are in place before the context is handed over, since the values are expected
    // during the bind itself, without another move of the finger.
    next->Signal<bool>("DragState", this, [&](bool state) { nextDragging = state; });
    next->Signal<float>("XDrag", this, [&](float value) { nextRate = value; });
    element.SetContext(next.get());
    EXPECT_TRUE(nextDragging);
    EXPECT_EQ(nextRate, moving);
}

}
}
