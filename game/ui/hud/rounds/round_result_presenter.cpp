/*
 * Shows the mode and the round, and starts a countdown once the local state is RoundPreparing. The
 * countdown is a routine that copies the round's timer into a property every frame.
 */
#include "game/ui/hud/rounds/round_result_presenter.h"

#include "game/gameplay/modes/controllers/i_game_controller.h"
#include "game/presentation/audio/ui_audio_manager.h"

namespace GameLayer::UserInterface::GameHud {

void RoundResultPresenter::OnInit() {
    Context().Bind("TimerActivation", _timerActive, RelationType::TwoWay);
    Context().TextData("Timer", _timerProperty);
    Context().TextData("ResultMode", _modeProperty);
    Context().TextData("ResultRound", _roundProperty);
}

void RoundResultPresenter::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(onShowed);
    // The timer stays hidden until StartTimer finds something to count.
    _timerActive.SetValue(false);
    _roundProperty.SetValue(_gameManager.Controller().RoundIdx() + 1);
    _modeProperty.SetValue(MatchTexts::ModeName(_languageManager, _sessionController));

    auto& localState = _gameManager.StateManager().LocalState();
    // The state may have been entered before the banner showed, so it is checked before waiting
    // for the entry.
    if (localState.IsInState(GameState::RoundPreparing)) return OnRoundPreparing();
    _disposable =
        localState.WhenEntry(GameState::RoundPreparing).Subscribe(this, &RoundResultPresenter::OnRoundPreparing);
}

void RoundResultPresenter::OnHide(Engine::Callback<> onHidden) {
    _disposable.Dispose();
    PresenterBase::OnHide(onHidden);
}

Engine::Routine RoundResultPresenter::StartTimer() {
    const TimerPtr timer = _gameManager.Controller().RoundTimer();
    // The timer runs from negative values up to zero; at zero or later there is nothing to count
    // down.
    if (!timer || !timer->IsActive() || timer->Time() >= 0) co_return;
    _audioManager.RoundAction();
    _timerActive.SetValue(true);
    while (timer->IsActive() && timer->Time() <= 0) {
        // A time of -2.5 is shown as 2.5.
        _timerProperty.SetValue(-timer->Time());
        co_await Engine::NextFrame();
    }
    // The last frame seldom lands on zero exactly.
    _timerProperty.SetValue(0);
}

}
