/*
 * Runs the developer console end to end on a simulated screen: the access code is tapped, lines
 * are typed, and the visible texts, overlay, preferences and clipboard are read back. A shared rig
 * builds the container and supplies these gestures, and must open the console before its field or
 * view is used. The remaining tests check the tap grid, the row text and window resizing directly,
 * without the rig.
 */
#include <gmock/gmock.h>

#include "game/console/developer_console_installer.h"
#include "game/console/developer_manager.h"
#include "game/console/meterly_commands_registrator.h"
#include "game/console/screen/developer_console_presenter.h"
#include "game/console/window_drawer.h"
#include "platform/base/preferences.h"
#include "platform/canvas/controls/input_field.h"
#include "platform/canvas/gui/performance_overlay.h"
#include "platform/scene/scene.h"
#include "tests/support/game/ui_rig.h"

namespace GameCore::GameConsole {
namespace {

using Engine::Key;
using Presenters::DeveloperConsolePresenter;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

class ConsoleRig : public Testing::UiRig {
public:
    // Both registrations come before Start, so the started container already knows the console and
    // the meterly commands. The wait then lets the loop run a little before a test acts.
    ConsoleRig() {
        Container->Install<DeveloperConsoleInstaller>();
        Container->Bind<GameLayer::Utils::MeterlyCommandsRegistrator>().Only<IDebugEntry>();
        Container->Start();
        Wait(0.1f);
    }

    // Enters the configured access code as taps, with an adjustable pause so that a test can be
    // too slow on purpose.
    void TapCode(float secondsBetween = 0) {
        using Configuration::ConfigManager;
        for (const unsigned cell :
             Container->Resolve<ConfigManager>().GetConfig<DeveloperConsoleConfig>().AccessCode()) {
            // Taps the middle of a cell in a grid of 3 columns and 5 rows: cell 4 is column 1, row
            // 1, hence (1.5/3, 1.5/5), or half the width and 0.3 of the height.
            TouchScreen::Tap(Engine::Vector2(cell % 3 + 0.5f, cell / 3 + 0.5f) / Engine::Vector2(3, 5) *
                             Engine::Vector2(Engine::Screen::Size()));
            Wait(secondsBetween);
        }
        Wait(0.5f);
    }

    // Looked up afresh on each call, because the field exists only while the console is open; an
    // empty result therefore means closed.
    static Engine::Ref<Engine::InputField> Field() { return Engine::FindComponent<Engine::InputField>(); }
    // Dereferences the field and two parents, so it may be called only with the console open.
    static Engine::Node& View() { return *Field()->GetNode().Parent()->Parent(); }

    static void Enter(const std::string& line) {
        TouchScreen::Type(line);
        TouchScreen::Press(Key::Return);
        Wait(0.1f);
    }
};

TEST(DeveloperConsole, TheCodeOpensItInTimeAndShowsTheEarlierLog) {
    ConsoleRig rig;
    // These are logged before the console has been opened, so it has to show messages from before
    // its view existed.
    for (int line = 0; line < 30; ++line) Engine::Log::Message(Engine::Format("Line {0}", line));
    Engine::Log::Write(Engine::LogType::Warning, "Early\nand long", "Somewhere");
    // At 1.2 seconds between taps the right code is too slow, and the console stays shut.
    rig.TapCode(1.2f);
    EXPECT_FALSE(rig.Field());

    // Neither the failed attempt nor a stray tap after a long pause may spoil the next quick
    // entry.
    rig.Wait(10);
    TouchScreen::Tap({900, 500});
    rig.TapCode();
    ASSERT_TRUE(rig.Field());
    EXPECT_THAT(rig.Texts(rig.View()), Contains(HasSubstr("00:00] Line 0")));
    rig.Enter("nonsense");
    EXPECT_THAT(rig.Texts(rig.View()), Contains(HasSubstr("] Unknown command nonsense")));

    for (const auto& label : rig.View().GetComponentsInChildren<Engine::Label>()) {
        // A row shows just the first line of its message, so the label ends in "Early" although
        // the message goes on.
        if (label->Text().ends_with("] Early")) TouchScreen::Tap(label->GetNode());
    }
    for (int click = 0; click < 2; ++click) TouchScreen::Tap(*rig.View().Find("Details"));
    // The copied text is the message directly followed by its trace and a line break, with no
    // separator between the two.
    EXPECT_EQ(Engine::Clipboard::Text(), "Early\nand longSomewhere\n");
    rig.Wait(0.3f);
    EXPECT_EQ(rig.View().Find("Notice")->GetComponent<Engine::CanvasGroup>()->Alpha(), 1);
    rig.Picture("console");
    EXPECT_EQ(Engine::Log::ErrorCount(), 0);
}

TEST(DeveloperConsole, CommandsSwitchTheOverlayAndAreRememberedAfterARestart) {
    {
        // The block destroys this rig before the restarted one is built, so the history seen later
        // must have come from storage.
        ConsoleRig rig;
        rig.TapCode();
        rig.Enter("meterly.mode --preset = 1");
        // The overlay is created after the mode command, so the preset has to reach an overlay
        // that did not exist when it was chosen.
        const auto overlay =
            Engine::InstantiateContent("views/console/performance_overlay")->GetComponent<Engine::PerformanceOverlay>();
        rig.Enter("meterly.enabled -e = TRUE");
        // At 60 frames a second a frame takes 1000 / 60 = 16.7 ms.
        EXPECT_EQ(overlay->Summary(), "60 FPS   16.7 ms, worst 16.7");
        rig.Enter("meterly.mode -p=0");
        EXPECT_EQ(overlay->Summary(), "60 FPS");
        // Its parameter is required: the line is taken into the history, and nothing runs.
        rig.Enter("meterly.enabled");
        EXPECT_EQ(overlay->Summary(), "60 FPS");
        // An empty line gets its own message instead of the unknown-command one, and it does not
        // enter the history walked below.
        rig.Enter("");
        EXPECT_THAT(rig.Texts(rig.View()), Not(Contains(HasSubstr("Unknown command"))));
        EXPECT_THAT(rig.Texts(rig.View()), Contains(HasSubstr("Command line can`t be empty")));

        auto& commands = rig.Container->Resolve<Commands::ICommandsManager>();
        EXPECT_TRUE(commands.ExecuteCommand("console.clear"));
        EXPECT_EQ(DeveloperConsolePresenter::MessagesCollection().Count(), 0);
        TouchScreen::Tap(*rig.View().Find("Close"));
        rig.Wait(0.5f);
        // The command was accepted while the console was open and is refused once it has closed.
        EXPECT_FALSE(commands.ExecuteCommand("console.clear"));
    }
    ConsoleRig restarted;
    restarted.TapCode();
    const std::pair<Key, const char*> steps[] = {
        {Key::Up, "meterly.enabled"},     {Key::Up, "meterly.mode -p=0"}, {Key::Up, "meterly.enabled -e = TRUE"},
        {Key::Down, "meterly.mode -p=0"}, {Key::Down, "meterly.enabled"}, {Key::Down, "meterly.enabled"}};
    // Up walks from the newest line to older ones and Down comes back; the last Down is already at
    // the newest line and stays there.
    for (const auto& [key, shown] : steps) {
        TouchScreen::Press(key);
        EXPECT_EQ(restarted.Field()->Text(), shown);
    }
}

TEST(DeveloperConsole, ARefusedValueIsShownAndTheLineIsFreedForTheNext) {
    ConsoleRig rig;
    rig.TapCode();
    rig.Enter("console.history.limit -l = 2");
    rig.Enter("console.history.limit -l = -1");
    EXPECT_THAT(rig.Texts(rig.View()), Contains(HasSubstr("Command limit must be grater than zero")));
    EXPECT_EQ(rig.Field()->Text(), "");

    rig.Enter("help");
    EXPECT_EQ(rig.Field()->Text(), "");
    // The refused -1 has not overwritten the stored limit. Its line is absent from the history
    // too: with two slots it would have pushed out the older command.
    EXPECT_EQ(Engine::Preferences::GetInt(DeveloperConsolePrefKeys::HistoryLimit), 2);
    EXPECT_EQ(Engine::Preferences::GetString(DeveloperConsolePrefKeys::History),
              R"(["help","console.history.limit -l = 2"])");
}

TEST(DeveloperConsole, LeftOverPixelsMakeAFourthColumnAndASixthRow) {
    Engine::Screen::SetSize({1080, 1920});
    EXPECT_EQ(DeveloperManager::CellAt({0, 0}), 0u);
    // Cells are 360 by 384 pixels here, so the last pixel is in column 2 of row 4: 4 * 3 + 2 = 14.
    EXPECT_EQ(DeveloperManager::CellAt({1079, 1919}), 14u);
    Engine::Screen::SetSize({1082, 1923});
    EXPECT_EQ(DeveloperManager::CellAt({1079, 0}), 2u);
    // 1082 / 3 still gives 360 whole pixels, so x = 1081 falls in column 3. Likewise y = 1922
    // falls in row 5, and both together give 5 * 3 + 3 = 18.
    EXPECT_EQ(DeveloperManager::CellAt({1081, 0}), 3u);
    EXPECT_EQ(DeveloperManager::CellAt({0, 1922}), 15u);
    EXPECT_EQ(DeveloperManager::CellAt({1081, 1922}), 18u);
}

TEST(DeveloperConsole, ARowShowsHoursOnlyWhenThereAreSome) {
    const auto row = [](float seconds) {
        return Presenters::ConsoleMessageDataContext("One\r\nTwo", "", Engine::LogType::Log, 120, seconds, {})
            .RowText();
    };
    EXPECT_EQ(row(3599), "[120, 59:59] One");
    // 3903 seconds are one hour, 5 minutes and 3 seconds; below an hour the hours are left out.
    // The row keeps "One" and drops the carriage return with the rest.
    EXPECT_EQ(row(3903), "[120, 1:05:03] One");
}

TEST(DebugWindow, IsResizedByItsCornerDownToTheLeastSize) {
    struct Window final : Engine::Tracked, WindowDrawerBase {
        Window() : WindowDrawerBase(1, {400, 300}, {220, 300}, true) {
            Engine::Gui::Drawing().Add(this, [this] { Draw(); });
        }
        void DrawContent() override {}
    } window;
    // Input counts y from the bottom of the screen and the window rectangle from the top, so the
    // height is flipped here.
    const auto at = [](float x, float y) {
        return Engine::Vector2(x, static_cast<float>(Engine::Screen::Height()) - y);
    };
    Engine::Input::Feed(Engine::MouseMoveEvent{at(500, 440)});
    Engine::Input::Feed(Engine::KeyEvent{Key::MouseLeft, true});
    // The press needs a step of its own at the old position, or the drag would have no starting
    // point.
    Engine::Loop::Step();
    Engine::Input::Feed(Engine::MouseMoveEvent{at(450, 480)});
    Engine::Loop::Step();
    // The window began at {290, 150, 220, 300}, centred on (400, 300), with its corner at (510,
    // 450). The drag of (-50, 40) would make the width 170, which is held at 200, while the height
    // grows to 340.
    EXPECT_EQ(window.WindowRect(), (Engine::Rect{290, 150, 200, 340}));
}

}
}
