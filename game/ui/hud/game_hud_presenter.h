// The root of the match HUD, under which its panels are routed. It opens the respawn panel when the local avatar dies.
#pragma once

#include "game/ui/hud/hud_screen.h"

namespace GameLayer::UserInterface::Panels::GameHud {

class GameHudPresenter final : public PresenterBase {
public:
    explicit GameHudPresenter(IUserEntitiesManager& userEntitiesManager) : _userEntitiesManager(userEntitiesManager) {}

    std::string ViewKey() const override { return "game_hud"; }

private:
    void OnInit() override {
        const auto openRespawn = [this] { Route()->RouteTo("respawn_hud", true); };
        _disposable.Add(LocalAvatars(_userEntitiesManager).WhenDied().Subscribe(this, openRespawn));
    }

    void OnClose() override { _disposable.Clear(); }

    IUserEntitiesManager& _userEntitiesManager;
    Rx::CompositeDisposable _disposable;
};

}
