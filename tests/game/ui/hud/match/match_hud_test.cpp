// The HUD of a real match, worked with fingers, keys and the mouse.
#include <gmock/gmock.h>

#include "game/app/scene_loading/i_scene_loader.h"
#include "game/ecs/entities/views/i_view.h"
#include "game/ecs/systems/system_helpers.h"
#include "game/gameplay/modes/configs/lobby_config.h"
#include "game/gameplay/modes/deaths/i_entity_death_registry.h"
#include "game/gameplay/modes/sessions/i_lobby_manager.h"
#include "game/network/session/game_statistics_data.h"
#include "game/network/session/session_data_context.h"
#include "game/network/session/slot_manager.h"
#include "game/presentation/camera/camera_interfaces.h"
#include "game/settings/local/game_settings.h"
#include "game/ui/hud/hud_screen.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/graphics/image.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/shader.h"
#include "tests/support/game/player/scripted_player.h"
#include "tests/support/game/ui_rig.h"

namespace GameLayer::UserInterface::Panels::GameHud {
namespace {

using Engine::Key;
using Engine::Vector2;
using Engine::Vector3;
using GameCore::GameSettings::GameQuality::InputType;
using testing::Contains;
using testing::HasSubstr;

// Plays a match with a scripted player and acts on it through the input, reading the result from
// the entities and the views. Enter has to come first in each test, since the player does not
// exist before it and the other helpers use it unchecked.
class MatchHud : public testing::Test {
protected:
    void Enter(const std::string& mode, int participants = 2, int seconds = 120) {
        // With the variable PICTURES naming a folder, the match is drawn and its states are saved there.
        const char* pictures = std::getenv("PICTURES");
        // Without the variable getenv returns null, from which no string may be made, so an empty
        // one is passed instead.
        _player.emplace(Testing::PlayerOptions{
            .Shots = pictures ? pictures : "", .Participants = participants, .Seconds = seconds});
        _player->ReachMenu();
        _player->EnterMatch(mode);
        _player->Wait(1.5f);  // the door is still opening
    }

    // Resolves a service from the container of the scene that is loaded at the moment of the call.
    // Such a reference belongs to this match and is of no use once the scene has been left.
    template <class T>
    T& Match() {
        return _player->Get<GameCore::SceneControllers::ISceneLoader>()
            .SceneController()
            ->SceneContainer()
            .Resolve<T>();
    }

    // Null between a death and the next avatar, and a different entity afterwards. For this reason
    // the tests ask again each time rather than keep the pointer; the helpers that read through it
    // need a living avatar.
    GameEntity* Avatar() { return LocalAvatars(Match<IUserEntitiesManager>()).LastLiving(); }
    // The turn about the vertical axis in degrees. Differences are taken with DeltaAngle, so that
    // passing from 360 to 0 does not count as a full turn.
    float Heading() { return Engine::EulerAngles(Avatar()->lookRotation().Value).y; }
    UserId Local() { return Match<ISessionController>().LocalPlayerId(); }
    // Waits for the view to appear, so it may be called before the view is open. CentreOf does not
    // wait and needs the input view to be there already.
    std::vector<std::string> Texts(const std::string& view) { return Testing::UiRig::Texts(_player->AwaitView(view)); }
    Vector2 CentreOf(const std::string& path) {
        return TouchScreen::CentreOf(*_player->View("input_game_hud")->Find(path));
    }

    // Sends one press or one release and lets a tenth of a second pass for the match to act on it.
    // A key sent as down stays down until the same call is made with false.
    void Hold(Key key, bool down) {
        Engine::Input::Feed(Engine::KeyEvent{key, down});
        _player->Wait(0.1f);
    }

    // Works the stick with finger 0 and the fire button with finger 1 at the same time, then lifts
    // both and checks that the avatar comes to rest. It leaves no finger on the screen, so it can
    // be run again on the next avatar.
    void ExpectFingersToWork() {
        const Vector2 stick = CentreOf("MovementZone"), button = CentreOf("Pad/ShotButton");
        // Position and heading are read before the first touch, as both are compared with the
        // state after it.
        const Vector3 start = Avatar()->position().Value;
        const float heading = Heading();
        TouchScreen::Down(stick, 0);
        TouchScreen::Move(stick + Vector2(0, 80), 0);
        TouchScreen::Down(button, 1);
        // The finger on the fire button aims as well: 60 pixels to the side turn the avatar by 9
        // degrees, or 0.15 a pixel.
        TouchScreen::Move(button + Vector2(60, 0), 1);
        _player->Wait(0.4f);
        EXPECT_GT(Engine::Distance(Avatar()->position().Value, start), 0.5f);
        EXPECT_NEAR(Engine::DeltaAngle(heading, Heading()), 9, 0.1f);
        EXPECT_TRUE(Avatar()->isShooting());

        TouchScreen::Up(stick, 0);
        TouchScreen::Up(button, 1);
        _player->Wait(0.1f);
        EXPECT_FALSE(Avatar()->isShooting());
        EXPECT_EQ(Avatar()->locomotionDirection().Value, Vector3(0));
    }

    // Empty until Enter, because each test chooses its own mode, number of participants and length
    // of match.
    std::optional<Testing::ScriptedPlayer> _player;
};

// The avatar dies shooting: the sight goes with it, and comes back at rest with the next one.
TEST_F(MatchHud, FingersWorkTheAvatarAndAfterADeathTheNextOne) {
    Enter("deathmatch", 8);
    ExpectFingersToWork();
    // The sight, its wings and the shield's cover are found once, before the death, and read again
    // after it. The same nodes therefore have to serve the next avatar.
    const Engine::Node& sight = *_player->View("input_game_hud")->Find("Sight");
    const auto wings = sight.Find("Wings")->GetComponent<Engine::CanvasGroup>();
    EXPECT_TRUE(sight.ActiveSelf());

    const auto cover = _player->AwaitView("player_info_hud").GetComponentsInChildren<Engine::Image>();
    // The result is used without a check, so the view must contain an image on a node named Cover.
    // Its fill grows with the damage: above 0 after a hit, 1 at the death and 0 again for the next
    // avatar.
    const auto shield =
        *std::ranges::find_if(cover, [](const auto& image) { return image->GetNode().Name() == "Cover"; });
    const Vector2 button = CentreOf("Pad/ShotButton");
    // The finger stays on the button through the hit and the death and is lifted only when the
    // respawn view is up. The shooting is thus cut off by the death and not by a release.
    TouchScreen::Down(button, 1);
    _player->Wait(0.4f);
    EXPECT_EQ(wings->Alpha(), 1);
    _player->Await(
        "a hit", [&] { return shield->FillAmount() > 0; }, 90);
    _player->AwaitView("respawn_hud", 90);
    TouchScreen::Up(button, 1);
    EXPECT_EQ(shield->FillAmount(), 1);
    _player->Wait(0.5f);
    _player->Picture("respawn_hud");
    // Unlike ActiveSelf, this is also false when a parent of the sight is hidden.
    EXPECT_FALSE(sight.ActiveInHierarchy());
    _player->Await("the next avatar", [&] { return Avatar() != nullptr; });
    _player->Wait(0.3f);

    EXPECT_FALSE(_player->View("respawn_hud"));
    EXPECT_EQ(shield->FillAmount(), 0);
    EXPECT_TRUE(sight.ActiveInHierarchy());
    // The wings were fully visible while the last avatar fired. They must not carry that over to
    // the new one.
    EXPECT_EQ(wings->Alpha(), 0);
    ExpectFingersToWork();
}

TEST_F(MatchHud, KeysAndTheMouseWorkTheSameControls) {
    Enter("deathmatch");
    // Equal steps, which the pad reports only once.
    const auto turnIn = [&](int frames) {
        const float heading = Heading();
        for (int frame = 0; frame < frames; ++frame) {
            // The pointer's position is the same in each event and only the movement of 10 counts.
            Engine::Input::Feed(Engine::MouseMoveEvent{{640, 360}, {10, 0}});
            Engine::Loop::Step();
        }
        _player->Wait(0.1f);
        return Engine::DeltaAngle(heading, Heading());
    };
    const float step = turnIn(1);
    EXPECT_GT(step, 0);
    // Ten frames of equal movement must turn the avatar ten times as far as one. If a repeated
    // equal value were taken for no movement, the turn would stop after the first frame.
    EXPECT_NEAR(turnIn(10), 10 * step, 0.01f);

    EXPECT_THAT(Texts("equipment_hud_view"), Contains("Pulse Rifle"));
    TouchScreen::Press(Key::Q);
    _player->Wait(0.6f);
    // The change shows in three places: the entity uses slot 2, the name of the first weapon is
    // gone from the view, and the tile of the new weapon has become the last child of its row.
    EXPECT_EQ(Avatar()->usedWeaponEquipment().EquipmentSlot, 2);
    EXPECT_THAT(Texts("equipment_hud_view"), testing::Not(Contains("Pulse Rifle")));
    EXPECT_EQ(_player->View("equipment_hud_view")->Find("Switch/Tiles")->Children().back()->Name(), "Secondary");

    Hold(Key::MouseLeft, true);
    EXPECT_TRUE(Avatar()->isShooting());
    Hold(Key::MouseLeft, false);
    EXPECT_FALSE(Avatar()->isShooting());

    TouchScreen::Press(Key::Tab);
    // The statistics opened with Tab are closed through their own control, and half a second
    // passes before Escape is pressed to open the options. The options must also set the cursor
    // free.
    _player->Press("simple_statistics_view", "SkipKey");
    _player->Wait(0.5f);
    TouchScreen::Press(Key::Escape);
    _player->AwaitView("game_options_view");
    EXPECT_FALSE(Engine::Input::CursorLocked());
}

TEST_F(MatchHud, ASwipeShootsAndAQuickSecondTouchShootsAgain) {
    Enter("deathmatch");
    // The input type is changed after the match has been entered, so the controls have to take it
    // up while they are in use.
    _player->Get<GameCore::GameSettings::IGameSettingsManager>().SetInputType(InputType::Swipe, false);
    const Vector2 at(900, 250);
    // Lifts the finger, which must stop the shooting at once, waits for the given time and touches
    // the same place again. The result tells whether that touch fired without any swipe. It ends
    // with the finger down, which the next call lifts first.
    const auto shootsOnTouchAfter = [&](float seconds) {
        TouchScreen::Up(at);
        EXPECT_FALSE(Avatar()->isShooting());
        _player->Wait(seconds);
        TouchScreen::Down(at);
        _player->Wait(0.05f);
        return Avatar()->isShooting();
    };

    TouchScreen::Down(at);
    // A swipe has to go further than 150 pixels: at exactly 150 the avatar does not shoot yet, at
    // 151 it does. The state is read straight after each move, without a frame being waited for.
    TouchScreen::Move(at + Vector2(0, 150));
    EXPECT_FALSE(Avatar()->isShooting());
    TouchScreen::Move(at + Vector2(0, 151));
    EXPECT_TRUE(Avatar()->isShooting());
    // A touch 0.2 seconds after the release carries on shooting, while after 0.4 seconds it counts
    // as a new one and would need its own swipe.
    EXPECT_TRUE(shootsOnTouchAfter(0.2f));
    EXPECT_FALSE(shootsOnTouchAfter(0.4f));
}

TEST_F(MatchHud, WithoutTheButtonTheLeftButtonFiresByASwipe) {
    Enter("deathmatch");
    _player->Get<GameCore::GameSettings::IGameSettingsManager>().SetInputType(InputType::Swipe, false);
    // Each call moves the mouse by 10 and then sends the state of the left button, so aiming and
    // firing always go together, as they do in play.
    const auto aimAndPress = [&](bool down) {
        Engine::Input::Feed(Engine::MouseMoveEvent{{640, 360}, {10, 0}});
        Engine::Input::Feed(Engine::KeyEvent{Key::MouseLeft, down});
        _player->Wait(0.1f);
    };
    // The first call only moves the mouse, with the button up. The cursor has to be locked before
    // the presses that follow are meant to fire.
    aimAndPress(false);
    ASSERT_TRUE(Engine::Input::CursorLocked());

    const float heading = Heading();
    // Two calls move the mouse by no more than 20 in all, far less than a finger's swipe needs,
    // and the avatar must fire and turn all the same.
    aimAndPress(true);
    aimAndPress(true);
    EXPECT_TRUE(Avatar()->isShooting());
    EXPECT_GT(Engine::DeltaAngle(heading, Heading()), 0);
    aimAndPress(false);
    EXPECT_FALSE(Avatar()->isShooting());
    // Time passes after the release without a press, and the avatar must stay at rest. A new press
    // then fires again.
    _player->Wait(0.4f);
    EXPECT_FALSE(Avatar()->isShooting()) << "The mouse is no second touch";
    aimAndPress(true);
    EXPECT_TRUE(Avatar()->isShooting());
    aimAndPress(false);
}

TEST_F(MatchHud, HitsLightTheirSideAndFloatNumbersAndDeathsFillTheFeed) {
    Enter("deathmatch");
    auto& damage = Match<IDamageEventsProvider>();
    // A bare entity stands in for the opponent. It is given a position three units to the avatar's
    // right, so that the side on which the hit is shown is known.
    GameEntity& other = *Ecs::Handle<GameEntity>(Match<GameContext>().CreateEntity());
    other.AddPosition(Avatar()->position().Value + Avatar()->rotation().Value * Vector3(3, 0, 0));

    // One hit is taken from the opponent, and another is dealt to it with the amounts 30 and 12.2.
    // Then a kill by the local player is entered.
    damage.HandledDamage(other, *Avatar(), {});
    damage.HandledNaiveDamage(*Avatar(), other, other, GameCore::DamageManagement::HitData(Engine::RaycastHit{}), 0,
                              {30, 12.2f});
    const UserId bot = Match<ISessionController>().Users().back();
    Match<GameCore::Entities::LifeCircle::IEntityDeathRegistry<GameEntity>>().EntityDeath({other, bot, Local(), {}});
    _player->Wait(0.1f);

    _player->Picture("hit_taken_given_and_a_kill");
    const auto blood = Engine::Shader::Globals().GetFloats(Engine::Shader::PropertyToId("BloodCoefs"));
    // The index of the brightest piece: a hit from the right lights piece 12.
    EXPECT_EQ(std::ranges::max_element(blood) - blood.begin(), 12);
    // A number for each amount, with 12.2 rounded up to 13.
    EXPECT_THAT(Texts("damage_info_view"), testing::ElementsAre("13", "30"));
    EXPECT_THAT(Texts("notify_game_hud"),
                testing::ElementsAre(
                    HasSubstr("<color=#ddc604>Pilot1</color> <color=#000000>eliminated</color> <color=#c03a3c>")));
    EXPECT_THAT(Texts("input_game_hud"), Contains("Round 1"));
    // A second later the numbers have gone, which also leaves the view empty for the count of one
    // further down.
    _player->Wait(1);
    EXPECT_THAT(Texts("damage_info_view"), testing::IsEmpty());

    // A weapon's view tracks its muzzle and no body, and the weapon has no position: its number starts from its view.
    GameEntity& weapon = *Entities::EntitySystems::UsedWeapon(
        Match<Entities::EntitySystems::IEquipmentManager<GameEntity>>(), *Avatar());
    damage.HandledNaiveDamage(*Avatar(), weapon, weapon, GameCore::DamageManagement::HitData(Engine::RaycastHit{}), 0,
                              {5, 0});
    const Engine::Camera& camera = Match<GameCore::Cameras::Interfaces::IGameCamera>().CameraComponent();
    const Vector2 at(camera.WorldToScreenPoint(weapon.entityView().Value->Position()));
    // A number placed by mistake at the world's origin must not pass the check below. The test
    // therefore goes on only if the weapon and the origin lie more than 300 pixels apart on the
    // screen, twice the distance allowed to the number.
    ASSERT_GT(Engine::Distance(at, Vector2(camera.WorldToScreenPoint(Vector3(0)))), 300);
    const auto number = _player->View("damage_info_view")->GetComponentsInChildren<Engine::Label>();
    ASSERT_EQ(number.size(), 1u);
    EXPECT_LT(Engine::Distance(TouchScreen::CentreOf(number.front()->GetNode()), at), 150);
}

TEST_F(MatchHud, AnObjectiveBehindIsHeldAtTheEdgeEachSideWearsItsTeamAndNoViewAsksInVain) {
    Enter("capture_point", 4);
    const auto& teams = Match<ISessionController>().LobbyManager().Config().Teams();
    const int team = Match<ISessionController>().SlotManager().GetSlot(Local()).TeamIdx();
    // The mode has two teams, numbered 0 and 1, so 1 - team is the other one. Which colour is ours
    // depends on the slot that the local player was given.
    for (const auto& [side, wanted] : {std::pair{"Ours", team}, {"Theirs", 1 - team}}) {
        const Engine::Ref<Engine::Node> node = _player->AwaitView("capture_point").Find(side);
        EXPECT_EQ(node->GetComponentInChildren<Engine::Label>()->GetColor(), teams.at(wanted).TeamColor()) << side;
        EXPECT_EQ(node->Find("Fill")->GetComponent<Engine::Image>()->GetColor(), teams.at(wanted).TeamColor()) << side;
    }

    // Looks the arrow up afresh on each call, so that no node is held while the view changes its
    // markers.
    const auto arrow = [&] {
        return _player->View("objective_highlight_hud")->Children().front()->Find("Shown/Direction");
    };
    const Vector2 pad = CentreOf("Pad/AimZone");
    // Turns the avatar until the objective is out of sight and the arrow appears. The limit of
    // twenty drags makes a marker that never shows its arrow fail the next check instead of
    // turning for ever.
    for (int turn = 0; turn < 20 && !arrow()->ActiveSelf(); ++turn) TouchScreen::Drag(pad, pad + Vector2(200, 0));

    EXPECT_TRUE(arrow()->ActiveSelf());
    _player->Picture("objective_behind");
    EXPECT_TRUE(Engine::Rect(0, 0, 1280, 720).Contains(TouchScreen::CentreOf(*arrow())));
    EXPECT_THAT(Texts("objective_highlight_hud"), testing::ElementsAre(testing::MatchesRegex("[0-9]+m")));
    // Four participants make two teams of two, which leaves one teammate to mark.
    EXPECT_EQ(_player->View("teammates_highlight_hud")->Children().size(), 1u);
    // Goes through the views that are open and asks each element for keys that its context could
    // not match. A key misspelt in a view's markup would turn up here under the name of that view.
    for (const auto& view : _player->Views()) {
        for (const auto& element : view->GetComponentsInChildren<Framework::Views::ViewElement>())
            EXPECT_THAT(element->Context()->UnmatchedKeys(), testing::IsEmpty()) << view->Name();
    }
}

// The kills given to the local team and to the local player, and what must come of them. The other
// team is given 2 kills in each case, so 3, 2 and 1 make a win, a draw and a loss.
struct Ending {
    float TeamKills, LocalKills;
    ::Common::GameResultState Result, Distinction;
};

class TeamResult : public MatchHud, public testing::WithParamInterface<Ending> {};

TEST_P(TeamResult, IsShownRecordedAndLeadsOutOfTheRoom) {
    using enum ::Common::GameResultState;
    const Ending& ending = GetParam();
    // The match lasts only three seconds and runs out by itself. The statistics are set straight
    // after entering, so that they are in place when the result is worked out.
    Enter("team_deathmatch", 2, 3);
    const int team = Match<ISessionController>().SlotManager().GetSlot(Local()).TeamIdx();
    Match<ITeamsStatisticsManager>().SetValue(team, GameStatisticKey::Kills, ending.TeamKills);
    Match<ITeamsStatisticsManager>().SetValue(1 - team, GameStatisticKey::Kills, 2);
    Match<IUserStatisticsManager>().SetValue(Local(), GameStatisticKey::Kills, ending.LocalKills);
    auto& sessions = _player->Get<GameCore::Network::Sessions::Interfaces::IGameSessionDataContext>();

    EXPECT_THAT(Texts("game_over_result_view"), Contains("Place 1"));
    const Engine::Node& result = _player->AwaitView("game_over_result_view");
    const Engine::Ref<Engine::Node> stamp = result.Find("Distinction/Stamp");
    const auto fade = result.Find("Distinction")->GetComponent<Engine::CanvasGroup>();
    bool stamped = false;
    // The stamp is seen only for a while on the way out, so it is looked for each time the wait
    // asks whether the session has ended. The exchange stands last in the condition: it is reached
    // only once the stamp is fully visible, and it lets the body run a single time.
    _player->Await("the end of the session", [&] {
        if (stamp && stamp->ActiveInHierarchy() && fade->Alpha() == 1 && !std::exchange(stamped, true)) {
            EXPECT_THAT(Testing::UiRig::Texts(*stamp), testing::ElementsAre("Most valuable player"));
            _player->Picture("game_over_mvp");
        }
        return !sessions.HasActiveSession();
    });
    // Covers both directions: a stamp must appear for the distinction and must not appear without
    // it.
    EXPECT_EQ(stamped, ending.Distinction == Mvp);
    _player->AwaitView("menu_game_result_view");

    // The statistics are read after the session has ended and the menu is open, so they must
    // outlive the match.
    GameCore::Network::Sessions::GameStatisticsData record;
    ASSERT_TRUE(sessions.TryGetValidStatistics(record));
    EXPECT_EQ(record.GameResult, ending.Result);
    EXPECT_EQ(record.GameSubResult, ending.Distinction);
    EXPECT_EQ(record.LocalUser.PrimaryName, "Pulse Rifle");
    ASSERT_EQ(record.Teams.size(), 2u);
    // Of two truth values, unequal means that exactly one is true: the local player stands in one
    // team and not in both or neither.
    EXPECT_NE(record.Teams[0].HasLocalUser, record.Teams[1].HasLocalUser);
}

// In the last row the local player has no kills and so earns no distinction. The result's name
// becomes the name of the case, and since GoogleTest needs these to be unique, a further row must
// bring a different result.
INSTANTIATE_TEST_SUITE_P(Hud, TeamResult,
                         testing::Values(Ending{3, 1, ::Common::GameResultState::Win, ::Common::GameResultState::Mvp},
                                         Ending{2, 1, ::Common::GameResultState::Draw, ::Common::GameResultState::Mvp},
                                         Ending{1, 0, ::Common::GameResultState::Lose,
                                                ::Common::GameResultState::None}),
                         [](const auto& row) { return Engine::ToText(row.param.Result); });

}
}
