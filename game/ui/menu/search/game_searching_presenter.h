// The screen between joining a room and the match: who has come, their ships in the backdrop, and the countdowns.
#pragma once

#include <map>

#include "game/data/session_equipment/i_session_equipment_context.h"
#include "game/network/core/network_time.h"
#include "game/network/room/network_lobby.h"
#include "game/network/session/session_controller.h"
#include "game/presentation/audio/ui_audio_manager.h"
#include "game/presentation/previews/preview_contracts.h"
#include "game/settings/local/language_manager.h"
#include "game/ui/menu/backdrop/composition_controller.h"
#include "game/ui/routes/tweens/tween_data.h"
#include "game/ui/screen.h"

namespace Common::Items::User {
class ShipUserItem;
}

namespace GameLayer::UserInterface::Panels {

// Joins three strands that meet only in the view: users and their notices, stands and ships, and
// timers with their panels. The stand members depend on one another and change together in
// GiveHolder and ReleaseHolder.
class GameSearchingPresenter final : public PresenterBase {
public:
    using ISessionController = GameCore::Network::Sessions::Interfaces::ISessionController;
    using ISessionEquipmentContext = GameCore::DataContexts::SessionEquipment::ISessionEquipmentContext;
    using INetworkTimeManager = GameCore::Network::NetworkTime::INetworkTimeManager;

    GameSearchingPresenter(ISessionController& session, SceneComposition::ICompositionManager& compositionManager,
                           GameCore::PreviewSystem::IPreviewManager& previewManager,
                           ISessionEquipmentContext& equipment, AudioSystem::UiAudioManager& audio,
                           INetworkTimeManager& networkTime, GameCore::Network::Interfaces::INetworkLobby& lobby,
                           GameCore::LanguageSystem::ILanguageManager& languageManager)
        : _session(session),
          _compositionManager(compositionManager),
          _previewManager(previewManager),
          _equipment(equipment),
          _audio(audio),
          _networkTime(networkTime),
          _lobby(lobby),
          _languageManager(languageManager) {}

    std::string ViewKey() const override { return "game_searching"; }

private:
    using IPreviewHolder = GameCore::PreviewSystem::IPreviewHolder;
    using TimerPtr = GameCore::Network::NetworkTime::TimerPtr;
    using UserId = GameCore::Network::UserId;
    using Slide = Rx::ReactiveCommand<Framework::TweenAnimation::Data::VectorChangeInfo>;

    // Keeps the name and colour, so a leave notice needs nothing from the session about a user who
    // has gone.
    struct PlayerInfoRecord {
        std::string PlayerName;
        Engine::Color PlayerColor;
        bool HasSlot = false;
    };

    // State of one panel. Its routine holds a pointer to it between frames, so it has to stay at a
    // fixed address as long as the routine runs.
    struct Countdown {
        // Set by ActivateCountdown, cleared by OnTimerRemove, and read by the routine on every
        // frame.
        bool Active = false;
        // The timer shown. One that the lobby replaces in a single step is let go without taking the panel away.
        TimerPtr Timer;
        Slide PosAnim;
        Rx::ReactiveProperty<std::string> Time;
    };

    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    void OnHide(Engine::Callback<> onHidden) override;
    void OnClose() override;

    void BindView();
    // Needs _compositionController to be set already.
    void Subscribe();
    void OnCancelClicked();

    void CollectPresentUsers();
    void OnSlotChange(UserId user);
    void OnUserSessionEnd(UserId user);
    // The reference points into _playerIdToInfo and holds until that user's entry is removed.
    const PlayerInfoRecord& AddPlayerRecord(UserId user);
    void PostNotice(const PlayerInfoRecord& player, const char* localizeKey);
    void ShowPlayersCount();

    void AssignHolders();
    // Does nothing when no stand is free or the user already has one.
    void GiveHolder(UserId user);
    // Also takes the user out of the queue, so it is of use before any stand has been given out.
    void ReleaseHolder(UserId user);
    std::shared_ptr<Common::Items::User::ShipUserItem> ShipOf(UserId user) const;
    void OnEquipmentChanged(UserId user);
    // Called for rented and refreshed previews alike, including those on stands that this screen
    // has not assigned.
    void OnHolderFilled(IPreviewHolder& holder);

    void OnTimerCreate(const TimerPtr& timer);
    void OnTimerRemove(const TimerPtr& timer);
    void ActivateCountdown(Countdown& countdown, const TimerPtr& timer);
    Engine::Routine RunCountdown(Countdown* countdown, TimerPtr timer);
    void SwitchWaitingLoader(bool active);

    ISessionController& _session;
    SceneComposition::ICompositionManager& _compositionManager;
    GameCore::PreviewSystem::IPreviewManager& _previewManager;
    ISessionEquipmentContext& _equipment;
    AudioSystem::UiAudioManager& _audio;
    INetworkTimeManager& _networkTime;
    GameCore::Network::Interfaces::INetworkLobby& _lobby;
    GameCore::LanguageSystem::ILanguageManager& _languageManager;

    // Fetched once in OnInit, and used by Subscribe and OnShow.
    Engine::Ref<SceneComposition::ICompositionController> _compositionController;
    // Holds every subscription made in Subscribe, so one Clear ends them all.
    Rx::CompositeDisposable _subscriptions;

    // The free stands; the first is taken first.
    std::vector<Engine::Ref<IPreviewHolder>> _holdersBuffer;
    // Has entries only for users who were given a stand. A stand is either here or in the free
    // list, and moves between the two.
    std::map<UserId, Engine::Ref<IPreviewHolder>> _userToHolder;
    std::map<UserId, PlayerInfoRecord> _playerIdToInfo;
    // Their ships are there already, and do not fly in.
    std::vector<UserId> _playersForIdle;
    // They wait for the backdrop.
    std::vector<UserId> _playersEnteredEarlier;
    // Tells OnSlotChange whether to queue a newcomer or to serve him at once; reset whenever the
    // present users are collected.
    bool _earlierIsAssigned = false;

    Countdown _long, _short;
    // True from the moment the loader starts to slide in until it is sent out.
    bool _waitingLoaderActive = false;

    Slide _waitPosAnim;
    Rx::ReactiveCommand<Framework::TweenAnimation::Data::AlphaChangeInfo> _backAlphaAnim;
    Rx::ReactiveProperty<std::string> _currentPlayersCount, _maxPlayersCount;
    // Turned on by OnShow, and off by a cancel click or the start of the short countdown.
    Rx::ReactiveProperty<bool> _interactionProperty;
    Rx::ReactiveCommand<std::string> _messageProp;
    Rx::ReactiveProperty<Engine::Color> _foregroundProp, _backgroundProp;
    Rx::ReactiveProperty<Engine::Vector2> _sizeDeltaProp;
};

}
