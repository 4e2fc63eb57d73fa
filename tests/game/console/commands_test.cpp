/*
 * Exercises the command registry and the line history without any screen. Commands are bound to
 * groups with typed parameter parsers, lines are executed as text, and the accepted flag, the
 * value that reached the action and the log are checked. The history tests store their state in
 * Preferences and read it back through a fresh CommandHistory.
 */
#include <gmock/gmock.h>

#include "game/console/commands/commands_manager.h"
#include "game/console/screen/command_history.h"
#include "platform/base/format.h"
#include "platform/base/preferences.h"
#include "tests/support/log_capture.h"

namespace GameCore::GameConsole::Commands {
namespace {

using testing::ElementsAre;

TEST(ConsoleCommands, LinesAreSplitAndTheirValuesParsed) {
    const Testing::LogCapture log;
    CommandsManager commands;
    std::string ran;
    // One generic callback serves the four value types; it turns what the parser produced into
    // text, so true is compared as "True" and 2.0f as "2".
    const auto note = [&](auto value) { ran = Engine::ToText(value); };
    commands.GetGroup("a.limit").BindAction<int>({log, note}, std::make_shared<IntParameterParser>("l", "limit"));
    commands.GetGroup("flag").BindAction<bool>({log, note}, std::make_shared<BoolParameterParser>("e", "enabled"));
    commands.GetGroup("say").BindAction<std::string>({log, note}, std::make_shared<StringParameterParser>("t", "text"));
    // The parameter is optional with default 2, so "scale" alone still runs the action, unlike
    // "a.limit" alone.
    commands.GetGroup("scale").BindAction<float>({log, note},
                                                 std::make_shared<FloatParameterParser>("s", "scale", true, 2.0f));
    commands.GetGroup("bare").BindAction({log, [&] { ran = "bare"; }});

    // The line, whether it is accepted, and what ran. A required parameter given no token accepts the line and runs
    // nothing.
    const std::tuple<const char*, bool, const char*> cases[] = {
        {"a.limit -l = 3", true, "3"},
        {"a.limit --limit=-7", true, "-7"},
        {"a.limit", true, ""},
        {"a.limit -l", false, ""},
        {"a.limit -l = abc", false, ""},
        {"a.limit --limits = 3", false, ""},
        {"a.limit -limit = 3", true, ""},
        {"a.limit -l=1 -l=2", false, ""},
        {"a.limit -l=99999999999", false, ""},
        {"flag -e = TRUE", true, "True"},
        {"flag -e=False", true, "False"},
        {"flag -e = 1", false, ""},
        {"say -t = \"a b\"", true, "a b"},
        {"say --text=a,b/c", true, "a,b"},
        {"say -t = \"open", false, ""},
        {"scale", true, "2"},
        {"scale -s=1.5", true, "1.5"},
        {"scale -x=1", true, "2"},
        {"bare", true, "bare"},
        {"bare anything", true, "bare"},
        {"bare -x", false, ""},
        {" bare", false, ""},
        {"Bare", false, ""},
        {"", false, ""},
        {"foo", false, ""},
    };
    // Acceptance and running are checked apart. An unknown short name is ignored by "scale", which
    // runs with its default, but refused by "bare", which takes no parameters. An unquoted text
    // value stops at the slash, so a,b/c arrives as a,b.
    for (const auto& [line, accepted, expected] : cases) {
        // Without the clear, a line that runs nothing would show the previous line's value.
        ran.clear();
        EXPECT_EQ(commands.ExecuteCommand(line), accepted) << line;
        EXPECT_EQ(ran, expected) << line;
    }
    EXPECT_TRUE(
        log.HasError("Failed parse argument value from -l = abc\nShort group: l Long group:  Group value: abc"));
    // A misspelt long name is refused without an error that mentions it.
    EXPECT_FALSE(log.HasError("--limits"));

    ASSERT_TRUE(commands.ExecuteCommand("help"));
    EXPECT_TRUE(log.HasMessage("Command list: \n\thelp \n\ta.limit [-l|--limit: int, optional False]\n"));
    // Bare and foo were never bound; executing them in the table was enough to put them in this
    // list.
    EXPECT_TRUE(log.HasMessage("\tbare \n\tBare \n\tfoo \n"));
}

TEST(ConsoleCommands, AHandleRemovesItsOwnVariantOnce) {
    const Engine::Tracked owner;
    CommandsManager commands;
    int ran = 0;
    std::vector<Engine::Subscription> handles;
    // Three variants share one name. The number is captured by value because the loop variable is
    // gone by the time a command runs.
    for (const int number : {1, 2, 3})
        handles.push_back(commands.GetGroup("run").BindAction({owner, [&, number] { ran = number; }}));

    // A copy of the handle disposes the variant first, so the second Dispose must do nothing. If
    // it removed another variant, 2 might not be the one left to run.
    Engine::Subscription(handles[0]).Dispose();
    handles[0].Dispose();
    handles[2].Dispose();
    EXPECT_TRUE(commands.ExecuteCommand("run"));
    EXPECT_EQ(ran, 2);
    handles[1].Dispose();
    // With its last variant gone the command is refused, not accepted silently.
    EXPECT_FALSE(commands.ExecuteCommand("run"));
    EXPECT_THROW(commands.GetGroup("run").BindAction(nullptr), Engine::ArgumentNullError);
}

TEST(ConsoleHistory, KeepsTheNewestLinesOnceEach) {
    CommandHistory history;
    history.Load();
    history.SetHistoryLimit(3);
    // With limit 3 the slots go c; b c; a b c; d a b, dropping c; then the repeated b moves to the
    // front, giving b d a.
    for (const char* line : {"c", "b", "a", "d", "b"}) history.SaveToCommandCache(line);
    EXPECT_THAT(history.Slots(), ElementsAre("b", "d", "a"));

    for (const int limit : {-1, 1001}) EXPECT_THROW(history.SetHistoryLimit(limit), Engine::ArgumentOutOfRangeError);
    history.SetHistoryLimit(4);
    // Raising the limit to 4 adds an empty slot, which is stored as null.
    EXPECT_EQ(Engine::Preferences::GetString(DeveloperConsolePrefKeys::History), R"(["b","d","a",null])");

    // A limit of zero drops the stored lines, and a later save keeps nothing.
    history.SetHistoryLimit(0);
    history.SaveToCommandCache("a");
    EXPECT_TRUE(history.Slots().empty());
}

TEST(ConsoleHistory, SurvivesBadPreferences) {
    const auto load = [](int limit, const char* stored) {
        Engine::Preferences::SetInt(DeveloperConsolePrefKeys::HistoryLimit, limit);
        Engine::Preferences::SetString(DeveloperConsolePrefKeys::History, stored);
        CommandHistory history;
        history.Load();
        return history.Slots();
    };
    EXPECT_THAT(load(2, R"(["a","b","c"])"), ElementsAre("a", "b"));
    // A text that fails to parse as a list of strings is dropped whole: even the good "a" in front
    // of {} is not kept, and both slots are blank.
    for (const char* corrupt : {"", "[\"a\",", "{\"a\":1}", "[\"a\",{}]"})
        EXPECT_THAT(load(2, corrupt), ElementsAre("", ""));
    // A stored limit out of range falls back to five slots, so a huge number does not size the
    // history.
    for (const int limit : {-4, INT32_MAX}) EXPECT_EQ(load(limit, "[]").size(), 5u);
}

}
}
