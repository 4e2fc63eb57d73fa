// The banner between two rounds: the mode, the round's number and, once it is being prepared, the seconds until it
// begins.
#pragma once

#include "game/ui/hud/rounds/match_screen.h"
#include "platform/base/routine.h"

namespace GameLayer::UserInterface::GameHud {

// Waits for at most one state entry per show, so a single subscription is enough.
class RoundResultPresenter final : public PresenterBase {
public:
    // The services are only referenced and must outlive the presenter.
    RoundResultPresenter(IGameManager& gameManager, ISessionController& sessionController, UiAudioManager& audioManager,
                         ILanguageManager& languageManager)
        : _gameManager(gameManager),
          _sessionController(sessionController),
          _audioManager(audioManager),
          _languageManager(languageManager) {}

    std::string ViewKey() const override { return "round_result"; }

private:
    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    void OnHide(Engine::Callback<> onHidden) override;
    void OnClose() override { _disposable.Dispose(); }

    // StartTimer is a coroutine spread over many frames, so this plain method starts it and can
    // serve as the callback of the subscription.
    void OnRoundPreparing() { Engine::Start(this, StartTimer()); }
    Engine::Routine StartTimer();

    IGameManager& _gameManager;
    ISessionController& _sessionController;
    UiAudioManager& _audioManager;
    ILanguageManager& _languageManager;

    // Turned on only when a countdown really begins, and off again at the next show.
    Rx::ReactiveProperty<bool> _timerActive{false};
    Rx::ReactiveProperty<float> _timerProperty{0};
    Rx::ReactiveProperty<std::string> _modeProperty;
    Rx::ReactiveProperty<int> _roundProperty{0};
    // Stays unused when the round is already being prepared at the time of showing.
    Engine::Subscription _disposable;
};

}
