/*
 * Works the options screens of a running game by presses, taps and typed text, then checks both
 * the labels on screen and the game's own settings, account and audio services. Opening a device
 * anew restarts the game on that device's profile, so what is still set afterwards was stored and
 * loaded again. The devices' profiles link to one server folder, which is how an account made on
 * the first can be found from the second. The steps of a test build on each other, since each
 * press needs the view that the one before it brought up.
 */
#include "game/console/developer_manager.h"
#include "game/data/account/authorization_data_context.h"
#include "game/data/account/user_data_context.h"
#include "game/presentation/audio/audio_providers.h"
#include "game/settings/local/game_settings.h"
#include "platform/canvas/controls/input_field.h"
#include "platform/canvas/gui/performance_overlay.h"
#include "tests/end_to_end/menu_screens.h"

namespace OptionsTest {

using namespace GameCore::GameSettings;
using namespace GameLayer::AudioSystem;
using testing::Contains;
using testing::Not;
using Testing::ScriptedPlayer;

const std::string Shell = "options_menu_view", General = "options_general_view", Control = "options_control_view";
const std::string Layout = "options_custom_ui_view", Profile = "options_menu_profile_view";
const std::string Export = "options_menu_account_export_view", Import = "options_menu_account_import_view";
const std::string Security = "options_menu_account_security_view", Gate = "options_menu_account_password_view";

class Options : public Testing::MenuScreens {
protected:
    // Restarts the game even if this device is the one running, then goes through the main menu to
    // the tab.
    void Open(int device, const std::string& tab = "GameClick") {
        Start(device);
        Press("main_menu_view", "OptionsClick");
        Press(Shell, tab);
    }

    // Applies at once after typing, so any other field of the view has to be filled before this is
    // called.
    void Answer(const std::string& view, const std::string& text) {
        _player->Type(view, text);
        Press(view, "ApplyClick");
    }

    static IGameSettingsManager& Settings() { return ScriptedPlayer::Get<IGameSettingsManager>(); }
    // The id of the account now on the device, by which a test tells whether an import has
    // replaced it.
    static std::string Serial() {
        return ScriptedPlayer::Get<GameCore::DataContexts::IUserDataContext>().AccountInfo()->IdStg();
    }
    // The device's own sign-in, which the export screen shows.
    static std::string Code() {
        return ScriptedPlayer::Get<GameCore::DataContexts::IAuthorizationDataContext>().SerialId();
    }

    static float Decibels(AudioGroupType group) {
        float volume = 0;
        ScriptedPlayer::Get<IAudioMixerProvider>().GetAudioMixerGroup(AudioMixerType::Game, group).TryGetVolume(volume);
        return volume;
    }
};

TEST_F(Options, EverySettingSurvivesARestart) {
    Open(1);
    // Read before the toggles are tapped, so that the test can expect the opposite after the
    // restart without knowing the defaults.
    const bool wasFixed = Settings().FixedDragPointState(), showedNames = Settings().ShowPlayerNameInHighlight();
    // At 0.27 of its length this slider gives the Low quality, and at 0.5 the next one gives 45
    // FPS.
    Tap(General, "Graphics/Slider", 0.27f);
    Tap(General, "FrameRate/Slider", 0.5f);
    Press(General, "BackgroundVolumeClick");
    Press(General, "NextLanguage");
    EXPECT_THAT(Texts(General), testing::IsSupersetOf({"Español", "Bajos", "45 FPS"}));

    Press("options_menu_game_view", "ControlClick");
    Tap(Control, "Joystick/Toggle");
    Tap(Control, "AllyNames/Toggle");
    // A tap just inside the right end must give the full value: 1,00 on the screen, with the
    // decimal comma of Spanish, and exactly 1 in the settings after the restart.
    Tap(Control, "Sensitivity/Slider", 0.99f);
    Tap(Control, "Dropdown");
    // The entry is found by distance from the closed control: for one 40 high, the tap lands 68
    // below its centre in y. That entry has to be the swipe input, which the settings are asked
    // for after the restart.
    TouchScreen::Tap(TouchScreen::CentreOf(Part(Control, "Dropdown")) -
                     Engine::Vector2(0, TouchScreen::ScreenRectOf(Part(Control, "Dropdown")).Size().y * 1.7f));
    _player->Wait(0.5f);
    EXPECT_THAT(Texts(Control), testing::IsSupersetOf({"1,00", "Al deslizar"}));

    Press(Shell, "SoundClick");
    Tap("options_menu_sound_view", "Sfx/Slider", 0.5f);
    EXPECT_THAT(Texts("options_menu_sound_view"), testing::IsSupersetOf({"GENERAL", "EFECTOS", "INTERFAZ"}));
    EXPECT_GT(Decibels(AudioGroupType::Sfx), -5) << "the level is applied only as the tab hides";
    Press(Shell, "BackClick");
    EXPECT_TRUE(IsShown("main_menu_view"));

    // Merely showing a page must not write its controls' defaults back.
    Open(1, "SoundClick");
    // From the sound tab on to the game tab, its control page and back to its general page, so
    // that each page changed above has been shown again before the values are read.
    Press(Shell, "GameClick");
    Press("options_menu_game_view", "ControlClick");
    Press("options_menu_game_view", "GeneralClick");
    // The loop's own rate shows that the stored choice was also put into effect at the start, not
    // just loaded.
    EXPECT_EQ(Engine::Loop::TargetFrameRate(), 45);
    EXPECT_EQ(Settings().CurrentRenderQualityLevel(), GameQuality::RenderQualityLevel::Low);
    EXPECT_EQ(Settings().CurrentFpsRate(), GameQuality::FpsRateTarget::Fps45);
    EXPECT_EQ(Settings().CurrentInputType(), GameQuality::InputType::Swipe);
    EXPECT_EQ(Settings().FixedDragPointState(), !wasFixed);
    EXPECT_EQ(Settings().ShowPlayerNameInHighlight(), !showedNames);
    EXPECT_EQ(Settings().TrackPadSensitivity(), 1);
    // Half the amplitude is 20 * log10(0.5) = -6.02 decibels, which is within the tolerance.
    EXPECT_NEAR(Decibels(AudioGroupType::Sfx), -6, 0.1);
    EXPECT_NEAR(Decibels(AudioGroupType::Background), -80, 0.1);
    EXPECT_THAT(Texts(General), Contains("Español"));

    // The button is a switch: its first press, before the restart, took the music down to -80, and
    // this one brings it back to full level.
    Press(General, "BackgroundVolumeClick");
    EXPECT_EQ(Decibels(AudioGroupType::Background), 0);
}

TEST_F(Options, ALayoutIsKeptOnlyWhenSavedAndCanBeReset) {
    // Copies the positions in the order of the settings' windows, so two snapshots compare window
    // by window and later edits do not change an earlier one.
    const auto positions = [] {
        std::vector<Engine::Vector2> all;
        for (const auto& [name, window] : *Settings().UiCustomsData()) all.push_back(window.first.WindowPosition());
        return all;
    };
    // Needs the control page to be open. Moves what lies at that place by a tenth of the screen's
    // height, which is 108 pixels on a screen 1080 high, and leaves the editor open for the caller
    // to save or abandon.
    const auto edit = [&] {
        Press(Control, "UiCustomsClick");
        const Engine::Vector2 screen(Engine::Screen::Size());
        TouchScreen::Tap(screen * Engine::Vector2(0.25f, 0.35f));
        TouchScreen::Drag(screen * Engine::Vector2(0.25f, 0.35f), screen * Engine::Vector2(0.25f, 0.45f));
    };
    Open(1);
    Press("options_menu_game_view", "ControlClick");
    const auto defaults = positions();

    edit();
    Press(Layout, "BackClick");
    EXPECT_EQ(positions(), defaults);

    Press("options_menu_game_view", "ControlClick");
    edit();
    // The player's own Press, since the fixture's waits two seconds more and could miss the note,
    // which must be there after 0.8 seconds and gone after a further two.
    _player->Press(Layout, "SaveClick");
    _player->Wait(0.8f);
    EXPECT_THAT(Texts(Layout), Contains("Layout saved"));
    EXPECT_NE(positions(), defaults);
    _player->Wait(2);
    EXPECT_THAT(Texts(Layout), Not(Contains("Layout saved")));

    // The reset must reach the settings by itself, with no save after it.
    Press(Layout, "ResetClick");
    EXPECT_EQ(positions(), defaults);
}

TEST_F(Options, AMatchShowsTheEditedLayoutAndCanBeLeftFromItsOptions) {
    const std::string hud = "input_game_hud", options = "game_options_view";
    Open(1);
    Press("options_menu_game_view", "ControlClick");
    Press(Control, "UiCustomsClick");
    const Engine::Vector2 screen(Engine::Screen::Size());
    // Window positions count from the screen's centre, in units of a screen 1080 high. On a screen
    // of 1280 by 720, a window at (600, -300) is therefore at (640 + 400, 360 - 200) = (1040,
    // 160).
    const Engine::Vector2 shotButton =
        screen / 2.0f + Settings().UiCustomsData()->Find("shot_button")->first.WindowPosition() * screen.y / 1080.0f;
    const Engine::Vector2 moved = screen * Engine::Vector2(0.7f, 0.6f);
    TouchScreen::Tap(shotButton);
    TouchScreen::Drag(shotButton, moved, 60);
    Press(Layout, "SaveClick");
    Press(Layout, "BackClick");
    Press(Shell, "BackClick");

    _player->EnterMatch("deathmatch");
    // Looks at the button of the match itself, not the editor's, and allows a twentieth of the
    // screen's height, or 54 pixels of 1080.
    EXPECT_LT(glm::distance(TouchScreen::CentreOf(Part(hud, "ShotButton")), moved), screen.y / 20);

    _player->Press(hud, "Options");
    _player->Press(options, "ControlClick");
    _player->AwaitView("options_game_control_view");
    EXPECT_THAT(Texts("options_game_control_view"), Not(Contains("Edit")));
    // A hit may still wait for its echo as the player leaves in the middle of a fight, which the game logs as it
    // leaves; that is no fault of this player.
    _player->Excuses = [](const std::string& text) {
        return text.find("OnGamePlayExit: Damage has unhandled records") != std::string::npos;
    };
    _player->Press(options, "Home");
    // Button 1 is the one that leaves the match here, whereas in the import question of the next
    // test 1 cancels and 0 goes ahead.
    _player->Press("message_box_double_view", "ButtonClick", 1);
    _player->AwaitView("main_menu_view");
    // Gives a result screen the time to come up, as the check after it would otherwise pass too
    // early.
    _player->Wait(3);
    EXPECT_FALSE(IsShown("menu_game_result_view")) << "the match was left, not played out";
}

TEST_F(Options, AnAccountMovesToAnotherDeviceOnlyWithItsPassword) {
    Open(1, "ProfileClick");
    const std::string serial = Serial(), code = Code();
    EXPECT_THAT(code, testing::MatchesRegex("[0-9a-f]{32}"));
    EXPECT_THAT(Texts(Profile), Contains(testing::StartsWith("Region: Auto (")));
    Press(Profile, "SecurityClick");
    // The second field goes first, because Answer fills the other one and applies both.
    _player->Type(Security, "sesame", 1);
    Answer(Security, "sesame");
    Press("message_box_view", "ButtonClick");
    Press(Security, "CloseClick");

    Press(Profile, "ExportClick");
    Answer(Gate, "barley");
    EXPECT_THAT(Texts(Gate), Contains("That is not the password."));
    EXPECT_EQ(Part(Gate, "Field").GetComponent<Engine::InputField>()->Text(), "");
    // Texts waits for the export view, so that view is already up behind the password's; what must
    // be held back until the right password is the code on it.
    EXPECT_THAT(Texts(Export), Not(Contains(code)));
    Press(Gate, "CloseClick");
    // Giving up on the password has to close the export screen as well, or it would be left open
    // without one.
    EXPECT_FALSE(IsShown(Export));

    Press(Profile, "ExportClick");
    Answer(Gate, "sesame");
    Press(Export, "CopyCode");
    EXPECT_THAT(Texts(Export), Contains(code));
    EXPECT_THAT(Texts(Export), Not(Contains(serial))) << "the account's id is public, and imports nothing";
    EXPECT_EQ(Engine::Clipboard::Text(), code);

    Open(2, "ProfileClick");
    const std::string left = Serial();
    Press(Profile, "ImportClick");
    // Blanks get the same reply as an unknown code, and as no excuse is set yet, they must do so
    // without logging an error.
    Answer(Import, "  ");
    EXPECT_THAT(Texts(Import), Contains("No account has that code."));
    // A code that opens nothing is told on the screen, and by nothing else.
    _player->Excuses = [](const std::string& error) { return error.ends_with("AccountNotFound"); };
    Answer(Import, serial);
    EXPECT_THAT(Texts(Import), Contains("No account has that code."));
    EXPECT_FALSE(IsShown("message_box_view"));
    // From here on an AccountNotFound counts as a failure again.
    _player->Excuses = {};
    // The code of the account that is already here brings a plain message, not the question
    // whether to replace it.
    Answer(Import, Code());
    Press("message_box_view", "ButtonClick");

    // The right one says which account takes the place of which; Cancel keeps this one.
    const std::string question = "message_box_double_view";
    Answer(Import, code);
    EXPECT_THAT(Texts(question), testing::IsSupersetOf({"Change accounts?", "Import", "Cancel"}));
    EXPECT_THAT(
        Texts(question),
        Contains(testing::StartsWith("Pilot1 (level 1) will replace Pilot2 (level 1) on this device. Pilot2 is kept")));
    Press(question, "ButtonClick", 1);
    EXPECT_FALSE(IsShown(question));
    EXPECT_TRUE(IsShown(Import));
    EXPECT_EQ(Serial(), left);

    // Import does it, and the phone's sign-in, which belongs to the account that was left, asks nothing.
    Answer(Import, code);
    Press(question, "ButtonClick", 0);
    // The import takes the game back through its start, so the account is read only once the menu
    // is there again.
    _player->ReachMenu();
    EXPECT_EQ(Serial(), serial);
    EXPECT_EQ(Code(), code);
    EXPECT_FALSE(ScriptedPlayer::Get<GameCore::DataContexts::IAuthorizationDataContext>().LoggedInByGoogle());
}

TEST_F(Options, TheTapCodeOpensTheConsoleOverThem) {
    Open(1);
    _player->Wait(11);  // the taps so far must not count
    auto& configs = ScriptedPlayer::Get<GameCore::Configuration::ConfigManager>();
    // The cells are numbered by rows, three to a row and five rows. Cell 5 has 5 % 3 = 2 and 5 / 3
    // = 1, so it is tapped at the right edge, at 1.5 / 5 = 0.3 of the height.
    for (const unsigned cell : configs.GetConfig<GameCore::GameConsole::DeveloperConsoleConfig>().AccessCode()) {
        // At the cells' outer edges, clear of every button.
        const Engine::Vector2 place(cell % 3 == 0 ? 0.002f : 0.998f, (static_cast<float>(cell / 3) + 0.5f) / 5);
        TouchScreen::Tap(place * Engine::Vector2(Engine::Screen::Size()));
    }

    _player->Type("game_console", "meterly.enabled -e = true");
    TouchScreen::Press(Engine::Key::Return);
    _player->Wait(1);
    EXPECT_TRUE(Engine::PerformanceOverlay::Instance()->Enabled());
    Press("game_console", "Close");
    EXPECT_FALSE(IsShown("game_console"));
}

TEST_F(Options, ChoosingTheRegionAnewLeadsToTheListOfRegions) {
    Open(1, "ProfileClick");
    Press(Profile, "ServerSelection");
    _player->AwaitView("servers_list");
    // Opening the list is enough to turn the automatic choice off, before any region is picked.
    EXPECT_FALSE(Settings().AutoSelectRegion());
}

}
