/*
 * Runs all tests with a listener that resets the engine around each one; STRANDVOLL_LOG, set to
 * anything, lets ordinary log lines through to the console.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/loop.h"

namespace {

// Gives every test a fresh engine, the virtual clock and an empty profile folder.
class FreshEngine : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        _profile = (std::filesystem::temp_directory_path() / "strandvoll-test-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so _profile then holds the real
        // folder.
        if (!mkdtemp(_profile.data())) std::abort();
        Engine::Profile::SetFolder(_profile);
        Engine::ResetAll();
    }

    void OnTestEnd(const testing::TestInfo&) override {
        // Reset first, while the profile folder still exists.
        Engine::ResetAll();
        std::filesystem::remove_all(_profile);
    }

    std::string _profile;
};

}

int main(int count, char** arguments) {
    testing::InitGoogleTest(&count, arguments);
    Engine::Log::SetConsoleLevel(std::getenv("STRANDVOLL_LOG") ? Engine::LogType::Log : Engine::LogType::Error);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshEngine);
    return RUN_ALL_TESTS();
}
