/*
 * Tests the log from settings to output: the settings choose a template and a filter for each
 * category, the formatter fills the template's placeholders, and the container passes finished
 * lines to a listener. Settings are content under one path, so a test that depends on them writes
 * its own first.
 */
#include <gtest/gtest.h>

#include "game/core/logging/debug_log.h"
#include "game/core/logging/debugger_installer.h"
#include "game/core/logging/logger_format.h"
#include "platform/assets/content.h"
#include "platform/di/container.h"
#include "tests/support/log_capture.h"

namespace GameCore::Logging {
namespace {

void UseLogSettings(const std::string& fields) {
    Engine::Content::AddText("debug/log_settings", "{type: DebugCategorySettings, " + fields + "}");
}

}

TEST(Logging, EachCategoryHasItsOwnTemplateAndFilter) {
    UseLogSettings(R"(values: [{logCategory: Network, color: "#FF0000", filter: 4}, {logCategory: Ui, filter: 0}],
                      defaultConfig: {logFormat: "$CATEGORY$: $MESSAGE$"})");
    Testing::LogCapture log;

    // Network has no logFormat of its own and still does not take the one in defaultConfig; that
    // applies to Assertion and Debug, which have no entry. Filter 4 lets the warning through and
    // stops the error.
    DebugLog::WarningFormat(LogCtg::Network, "Retry in {0} s", 3);
    DebugLog::Error(LogCtg::Network, "filtered");
    DebugLog::Warning(LogCtg::Ui, "filtered");
    DebugLog::IsTrue(true, "holds");
    DebugLog::IsTrue(false, "{not a hole}");
    DebugLog::DebugThrow([] { throw Engine::FormatError("caught"); });

    EXPECT_EQ(log.Warnings, std::vector<std::string>{"<color=#FF0000>[<b>Network</b>]</color> Retry in 3 s"});
    EXPECT_EQ(log.Errors, (std::vector<std::string>{"Assertion: {not a hole}", "Debug: FormatError: caught"}));
}

TEST(Logging, PlaceholdersAreCaseSensitiveWords) {
    // A word with no matching key becomes Miss, as $a$ does when only A is given; dollar signs
    // with no word between them stay as they are.
    const std::pair<std::string, std::string> cases[] = {
        {"$A$", "1"}, {"<$a$>", "<Miss>"}, {"$A$$A$ $$ $ $", "11 $$ $ $"}, {"plain", "plain"}, {"", ""}};
    for (const auto& [format, line] : cases) EXPECT_EQ(LoggerFormat(format).Format({{"A", "1"}}), line);
}

TEST(Logging, NeedsSettingsForTheDebugEnvironment) {
    UseLogSettings("settingsType: Release");
    EXPECT_THROW(DebugLog::Warning("lost"), Engine::NullReferenceError);
}

TEST(Logging, TheContainerSharesTheLoggerAndPassesLinesOn) {
    Di::Container container;
    container.Install<DebuggerInstaller>();
    container.Start();
    const Engine::Tracked owner;
    DebugConsoleMessage heard;
    container.Resolve<DebugConsoleListener>().OnConsoleMessageReceivedEvent.Add(
        owner, [&](const DebugConsoleMessage& message) { heard = message; });

    // Addresses are compared, since the static calls and the container must reach one and the same
    // logger.
    EXPECT_EQ(&container.Resolve<ILogDebugger>(), &DebugLog::DefaultLogger());
    DebugLog::Warning("careful");
    EXPECT_TRUE(heard.Message.ends_with("careful"));
    EXPECT_EQ(heard.LogType, Engine::LogType::Warning);
}

}
