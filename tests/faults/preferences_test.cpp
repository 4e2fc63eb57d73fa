// Preferences saved by a process that is killed at any moment, or that finds the disk full.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/base/files.h"
#include "platform/base/json/value.h"
#include "platform/base/loop.h"
#include "platform/base/preferences.h"
#include "tests/faults/child_process.h"
#include "tests/support/log_capture.h"

namespace {

constexpr const char* SettingsKey = "_QualitySettings";

// Settings of one generation, large enough that writing them takes a while.
std::string Settings(int generation) {
    Json::Value settings = Json::Value::Object({{"Generation", generation}});
    for (int key = 0; key < 4000; ++key)
        settings["Key" + std::to_string(key)] = "value=%\n" + std::to_string(generation);
    return settings.ToString();
}

int GenerationOf(const std::string& settings) {
    const Json::Value value = Json::Value::Parse(settings);
    EXPECT_EQ(settings, Settings(value.At("Generation").AsInt()));
    return value.At("Generation").AsInt();
}

TEST(Preferences, AGameKilledWhileSavingKeepsItsOldOrItsNewSettings) {
    const std::string root = Engine::Profile::Folder();
    std::mt19937 random(23);
    int killedWhileSaving = 0;

    for (int round = 0; round < 40; ++round) {
        const std::string folder = root + "/round" + std::to_string(round);
        Testing::ChildProcess saver = Testing::ChildProcess::Function([folder] {
            Engine::Profile::SetFolder(folder);
            for (int generation = 1;; ++generation) {
                Engine::Preferences::SetString(SettingsKey, Settings(generation));
                std::printf("%d\n", generation);
                std::fflush(stdout);
            }
            return 0;
        });
        int saved = std::stoi(saver.ReadLine());
        const auto delay = std::chrono::microseconds(std::uniform_int_distribution(0, 20000)(random));
        const auto killAt = std::chrono::steady_clock::now() + delay;
        std::jthread killer([&, id = saver.Id()] {
            std::this_thread::sleep_until(killAt);
            kill(id, SIGKILL);
        });
        for (std::string line = saver.ReadLine(); !line.empty(); line = saver.ReadLine()) saved = std::stoi(line);
        killer.join();
        saver.Kill();

        SCOPED_TRACE(round);
        Testing::LogCapture log;
        Engine::Profile::SetFolder(folder);
        const int kept = GenerationOf(Engine::Preferences::GetString(SettingsKey));
        EXPECT_TRUE(kept == saved || kept == saved + 1) << kept << " after " << saved;
        EXPECT_TRUE(log.Warnings.empty() && log.Errors.empty());
        killedWhileSaving += kept == saved;
    }
    EXPECT_GT(killedWhileSaving, 0);
}

TEST(Preferences, WhatAKilledSaveLeftBehindGoesWithTheNextSave) {
    namespace fs = std::filesystem;
    const std::string folder = Engine::Profile::Folder();
    Engine::Preferences::SetString(SettingsKey, Settings(1));
    const auto writeAged = [&](const std::string& name, std::chrono::seconds age) {
        Engine::WriteFile(folder + "/" + name, Settings(0));
        fs::last_write_time(folder + "/" + name, fs::file_time_type::clock::now() - age);
    };
    writeAged("preferences.txt.k1LLed", std::chrono::minutes(5));
    writeAged("preferences.txt.wr1tes", std::chrono::seconds(2));  // another process's save, under way
    writeAged("preferences.txt.old", std::chrono::minutes(5));     // not a name a save gives

    Engine::Preferences::SetString(SettingsKey, Settings(2));
    EXPECT_EQ(Engine::ListFiles(folder),
              (std::vector<std::string>{"preferences.txt", "preferences.txt.old", "preferences.txt.wr1tes"}));
}

// The soft limit on the size of a file that this process writes, until this goes.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_before);
        _handler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, _before.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &_before);
        std::signal(SIGXFSZ, _handler);
    }

private:
    rlimit _before{};
    void (*_handler)(int) = nullptr;
};

TEST(Preferences, AFullDiskKeepsTheSavedFileWholeAndSaysSo) {
    Testing::LogCapture log;
    const std::string file = Engine::Profile::Folder() + "/preferences.txt";
    Engine::Preferences::SetString(SettingsKey, Settings(1));
    const std::string saved = Engine::ReadFile(file).value();
    {
        const FullDisk disk(saved.size() + 100);
        Engine::Preferences::SetString(SettingsKey, Settings(2) + Settings(2));
        Engine::Preferences::SetInt("_LanguageKey_", 3);
    }

    EXPECT_TRUE(log.HasError("Cannot write " + file));
    EXPECT_EQ(Engine::ReadFile(file), saved);
    EXPECT_EQ(Engine::ListFiles(Engine::Profile::Folder()), std::vector<std::string>{"preferences.txt"});
    EXPECT_EQ(Engine::Preferences::GetInt("_LanguageKey_"), 3) << "What could not be saved holds for this run";

    Engine::ResetAll();
    EXPECT_EQ(GenerationOf(Engine::Preferences::GetString(SettingsKey)), 1);
}

}  // namespace
