// The controls of a match. It turns the stick, the aiming pad and the buttons into an entity of the Input context and
// the avatar's trigger, and shows the round's clock, the player's counters and the sight.
#pragma once

#include "game/settings/local/game_settings.h"
#include "game/ui/hud/hud_screen.h"
#include "game/ui/hud/input/aim_feedback.h"
#include "platform/base/routine.h"

class InputContext;
class InputEntity;

namespace GameCore::Cameras::Interfaces {
class IGameCamera;
}
namespace GameCore::DataContexts {
class IUserDataContext;
}

namespace GameLayer::UserInterface::Panels::GameHud {

// Registers itself as a listener on two entities: on its own input entity for interaction targets,
// and on the local avatar for shooting. Both keep a pointer to this object, so both registrations
// have to be gone before it is destroyed, which OnClose sees to.
class InputGameHudPresenter final : public PresenterBase,
                                    public IInteractionTargetListener,
                                    public IShootingGameListener {
public:
    using IGameCamera = GameCore::Cameras::Interfaces::IGameCamera;
    using IGameSettingsManager = GameCore::GameSettings::IGameSettingsManager;
    using IUserDataContext = GameCore::DataContexts::IUserDataContext;

    InputGameHudPresenter(IGameManager& gameManager, InputContext& inputContext, IGameCamera& gameCamera,
                          UiAudioManager& audioManager, IUserDataContext& userDataContext,
                          ISessionController& sessionController, IUserStatisticsManager& userStatistics,
                          IGameSettingsManager& gameSettings, IUserEntitiesManager& userEntitiesManager,
                          INetworkTimeManager& timeManager, IDamageEventsProvider& damageEvents,
                          ILanguageManager& languageManager);

    std::string ViewKey() const override { return "input_game_hud"; }
    bool EntityDetected() const { return static_cast<bool>(_tempDetectedEntity); }

    void OnInteractionTargetChanged(GameEntity* value) override;
    // The wings follow the avatar's own flag and not this class's writes to it, so shots that
    // something else triggers, as in Auto mode, move them too.
    void OnShootingGameChanged(GameEntity&, bool isShooting) override { _aim.SetShooting(isShooting); }

private:
    using InputType = GameCore::GameSettings::GameQuality::InputType;

    // One statistic on the display. The title is filled on each show; the value is filled then too
    // and afterwards follows StatisticChanged.
    struct Counter {
        GameStatisticKey Statistic;
        const char* Key;
        const char* TitlePath;
        Rx::ReactiveProperty<std::string> Title{}, Value{};
    };

    // How far a finger has to rise to start a swipe shot, and for how many seconds after one any touch fires again.
    static constexpr float DragPixelsToShoot = 150;
    static constexpr float ShootingAfterDraggingDuration = 0.35f;
    static constexpr std::string_view RoundLocalizationKey = "GAME/ROUND_LABEL";

    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    void OnHide(Engine::Callback<> onHidden) override;
    void OnClose() override;

    void BindControls();
    void BindDisplay();
    void FillRect(const std::string& key, Rx::ReactiveProperty<Engine::Rect>& rectProperty);
    void OnSettingsChanged(GameCore::GameSettings::GameSettingsType type, GameCore::GameSettings::IGameSettings&);
    void ReadSettings();
    void OnUpdate();
    void OnLocalAvatarSpawned(GameEntity* avatar);
    // Does nothing unless the given avatar is the controlled one.
    void OnLocalAvatarLost(GameEntity* avatar);

    void OnMovement(Engine::Vector2 direction);
    void OnRotation(float xForce);
    void OnInteractiveClick();
    void Open(const std::string& routeKey);

    // A handle that is set is not enough: the entity behind it must also be enabled. Ask this
    // before touching _controlledAvatar.
    bool HasAvatar() const;
    void OnDragState(bool dragging);
    void OnStartPosition(Engine::Vector2 position);
    void OnCurrentPosition(Engine::Vector2 position);
    void OnButtonPress();
    // Runs when the drag state or the finger's position changes, whereas StepRefireWindow runs
    // every frame.
    void CheckShootingState();
    void StepRefireWindow();

    void FillDisplay();
    void OnPlayerStatisticChanged(GameStatisticKey statisticType, UserId id, StatisticChanges changes);
    void OnTimerCreate(const TimerPtr& timer);
    void OnTimerRemove(const TimerPtr& timer);
    Engine::Routine CountDown(TimerPtr timer);
    void OnHandleDamage(GameEntity& source, GameEntity& target, const ApplyDamageInfo& applyDamage);

    IGameManager& _gameManager;
    InputContext& _inputContext;
    IGameCamera& _gameCamera;
    UiAudioManager& _audioManager;
    IUserDataContext& _userDataContext;
    ISessionController& _sessionController;
    IUserStatisticsManager& _userStatistics;
    IGameSettingsManager& _gameSettings;
    IUserEntitiesManager& _userEntitiesManager;
    INetworkTimeManager& _timeManager;
    IDamageEventsProvider& _damageEvents;
    ILanguageManager& _languageManager;

    Rx::ReactiveProperty<bool> _fixedDragPointProperty, _trackPadButtonEnabledProperty;
    Rx::ReactiveProperty<float> _trackPadSensitivityProperty;
    float _trackPadAcceleration = 0;
    // Refilled from the player's layout on each show.
    Rx::ReactiveProperty<Engine::Rect> _rectMovementProperty, _rectAimProperty, _rectShootProperty;
    // Both are given the same value, but only the first is bound two ways.
    Rx::ReactiveProperty<bool> _activationModelProperty, _activationViewProperty;
    Rx::ReactiveProperty<Engine::Vector2> _positionModelProperty;

    Ecs::Handle<GameEntity> _tempDetectedEntity, _controlledAvatar;
    // Empty before OnInit and after OnClose. Signals can still arrive then, so OnMovement and
    // OnRotation check it.
    Ecs::Handle<InputEntity> _userInputEntity;
    bool _trackPadDragging = false;
    // Meaningful only during a drag; both are back at zero when it ends.
    Engine::Vector2 _startDragPosition{0}, _currentDragPosition{0};
    // Seconds left of the refire window; 0 means closed.
    float _shootingInputTimer = 0;
    // The force after acceleration, as last reported by the pad. It stays until the pad reports
    // another, and OnUpdate writes it again each frame while it is not 0.
    float _rotationForce = 0;

    Rx::ReactiveProperty<std::string> _nameProperty, _currentRound;
    // Holds whole seconds only, so it changes about once a second although it is written every
    // frame.
    Rx::ReactiveProperty<Engine::TimeSpan> _gameTime;
    // BindDisplay, FillDisplay and OnPlayerStatisticChanged loop over this array, so a further
    // counter needs only an entry and a larger size here.
    Counter _statistics[3]{{GameStatisticKey::Kills, "Kills", "GAME/KDA_STATISTICS _KILLS"},
                           {GameStatisticKey::Deaths, "Deaths", "GAME/KDA_STATISTICS _DEATHS"},
                           {GameStatisticKey::Assists, "Assists", "GAME/KDA_STATISTICS _ASSISTS"}};
    // Set by FillDisplay on each show; statistics of other players are dropped by comparing with
    // it.
    UserId _localPlayer;
    AimFeedback _aim;

    // The first lasts from OnInit to OnClose, the second from OnShow to OnHide. OnClose clears
    // both, as a close may come without a hide.
    Rx::CompositeDisposable _disposable, _whileShown;
};

}
