// The whole game on one of several devices that take turns at one backend, and ways to read and work its screens.
#pragma once

#include <gmock/gmock.h>

#include <filesystem>

#include "platform/base/files.h"
#include "platform/canvas/graphics/label.h"
#include "tests/support/game/player/scripted_player.h"
#include "tests/support/touch_screen.h"

namespace Testing {

class MenuScreens : public testing::Test {
protected:
    MenuScreens() { std::filesystem::create_directories(_folder + "/server"); }

    // Ends the game that is running. The player of device 1 is called Pilot1.
    void Start(int device) {
        _player.reset();
        const std::string profile = _folder + "/device" + std::to_string(device);
        if (std::filesystem::create_directories(profile))
            std::filesystem::create_directory_symlink(_folder + "/server", profile + "/server");
        const char* pictures = std::getenv("PICTURES");
        _player.emplace(PlayerOptions{.Game = {.Profile = profile},
                                      .Seed = device,
                                      .Shots = pictures ? pictures : "",
                                      .Participants = 4,
                                      .Seconds = 5});
        _player->ReachMenu();
    }

    // Waits for blinds and answers too.
    void Press(const std::string& view, const std::string& key, int index = 0) {
        _player->Press(view, key, index);
        _player->Wait(2);
    }

    Engine::Node& Part(const std::string& view, const std::string& path) {
        return *_player->AwaitView(view).Find(path);
    }

    // `along` goes from 0 at the control's left to 1 at its right.
    void Tap(const std::string& view, const std::string& path, float along = 0.5f) {
        const Engine::Rect rect = TouchScreen::ScreenRectOf(Part(view, path));
        TouchScreen::Tap({rect.Min().x + (rect.Max().x - rect.Min().x) * along, rect.Center().y});
        _player->Wait(0.5f);
    }

    std::vector<std::string> Texts(const std::string& view) {
        std::vector<std::string> texts;
        for (const auto& label : _player->AwaitView(view).GetComponentsInChildren<Engine::Label>())
            texts.push_back(label->Text());
        _player->Picture(view);
        return texts;
    }

    static bool IsShown(const std::string& view) { return static_cast<bool>(ScriptedPlayer::View(view)); }

    const std::string _folder = Engine::Profile::Folder();
    std::optional<ScriptedPlayer> _player;
};

}
