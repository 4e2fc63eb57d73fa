// The screens before a match: a socket for each place, a loader while players arrive, and then the countdown.
#pragma once

#include "game/ui/hud/rounds/team_socket_data_context.h"
#include "game/ui/routes/tweens/tween_data.h"
#include "platform/base/routine.h"

namespace GameLayer::UserInterface::GameHud::TeamAssembly {

class WaitingPresenterBase : public PresenterBase {
public:
    WaitingPresenterBase(IGameManager& gameManager, ISessionController& sessionController,
                         INetworkTimeManager& networkTimeManager, ILanguageManager& languageManager)
        : _gameManager(gameManager),
          _sessionController(sessionController),
          _networkTimeManager(networkTimeManager),
          _languageManager(languageManager) {}

protected:
    using Sockets = Rx::ReactiveDictionary<std::string, std::shared_ptr<TeamSocketDataContext>>;

    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    void OnHide(Engine::Callback<> onHidden) override;
    void OnClose() override;

    virtual void SlotManagerOnSlotChange(SlotId slot, UserId user) = 0;

    void AddSocket(Sockets& sockets, const std::string& key, SlotId slot);
    // Null, with a warning, when there is none.
    static TeamSocketDataContext* FindSocket(const Sockets* sockets, const std::string& key, SlotId slot);
    // Both leave the socket as it is for a player without a state machine; the first does so for a bot as well.
    void SeatPlayer(TeamSocketDataContext& socket, SlotId slot, UserId user);
    void Seat(TeamSocketDataContext& socket, SlotId slot, UserId user);

    IGameManager& _gameManager;
    ISessionController& _sessionController;
    INetworkTimeManager& _networkTimeManager;
    ILanguageManager& _languageManager;

private:
    using VectorChangeInfo = Framework::TweenAnimation::Data::VectorChangeInfo;

    void OnTimerCreate(const TimerPtr& timer);
    void OnTimerRemove(const TimerPtr& timer);
    void TimerActivation(const TimerPtr& timer);
    Engine::Routine StartTimer(TimerPtr timer);
    void ShowLoader(bool shown);

    Rx::ReactiveProperty<std::string> _gameModeNameProperty, _mapNameProperty, _gameTime;
    Rx::ReactiveCommand<VectorChangeInfo> _waitPosAnim, _gameTimePosAnim;
    Rx::CompositeDisposable _timerEvents;
    Engine::Subscription _slotChange;
    bool _timerActive = false;
    bool _waitingLoaderActive = false;
};

// For the modes without teams: all places in one list.
class SingleWaitingPresenter final : public WaitingPresenterBase {
public:
    using WaitingPresenterBase::WaitingPresenterBase;

    std::string ViewKey() const override { return "waiting_single_players"; }
    static std::string CreateKey(int teamIdx, int slotIdx) { return Engine::Format("{0:X}_{1:X}", teamIdx, slotIdx); }

private:
    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    void OnClose() override;
    void SlotManagerOnSlotChange(SlotId slot, UserId user) override;

    Sockets _playersCollection;
};

// For the modes of two teams: a titled list for each.
class TeamWaitingPresenter final : public WaitingPresenterBase {
public:
    using WaitingPresenterBase::WaitingPresenterBase;

    std::string ViewKey() const override { return "waiting_team_players"; }

private:
    static constexpr std::string_view TeamPath = "GAME/TEAM_TITLE_PATH";

    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    void OnClose() override;
    void SlotManagerOnSlotChange(SlotId slot, UserId user) override;

    void InitializeTeam(int teamIdx, Rx::ReactiveProperty<std::string>& title);
    void ReleaseTeam(int teamIdx) { SocketsOf(teamIdx)->Clear(); }
    Sockets* SocketsOf(int teamIdx) { return teamIdx == 0 ? &_teamA : teamIdx == 1 ? &_teamB : nullptr; }
    static std::string KeyOf(SlotId slot) { return Engine::Format("{0:X}", slot.SlotIdx); }

    Rx::ReactiveProperty<std::string> _firstTeamNameProperty, _secondTeamNameProperty;
    Sockets _teamA, _teamB;
};

}
