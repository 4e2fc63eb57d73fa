/*
 * Turns the HUD's control signals into writes on an input entity and on the local avatar's
 * shooting flag, and feeds the bound display properties from the game's state. OnInit sets up what
 * lasts until OnClose; OnShow refreshes the display and adds subscriptions that OnHide drops.
 * Signals record what the finger does in shared drag, rotation and timer fields, and OnUpdate
 * carries them on between signals, repeating the turn and running the refire window. Shooting
 * writes are guarded by HasAvatar, since the avatar can vanish at any frame. OnClose gives up the
 * input entity before the view unbinds.
 */
#include "game/ui/hud/input/input_game_hud_presenter.h"

#include "game/core/common/timer_tags.h"
#include "game/data/account/user_data_context.h"
#include "game/ecs/model/game/game_entity.h"
#include "game/ecs/model/input/input_context.h"
#include "game/gameplay/modes/configs/game_config.h"
#include "game/gameplay/modes/controllers/i_game_controller.h"
#include "game/presentation/audio/ui_audio_manager.h"
#include "game/presentation/camera/camera_interfaces.h"
#include "platform/base/clock.h"
#include "platform/localisation/localisation.h"
#include "platform/render/camera.h"
#include "platform/rx/sources.h"

namespace GameLayer::UserInterface::Panels::GameHud {

using Engine::Vector2;
using GameCore::GameSettings::GameSettingsType;

// Only stores the references. Nothing is subscribed before OnInit, and the services have to
// outlive the presenter.
InputGameHudPresenter::InputGameHudPresenter(IGameManager& gameManager, InputContext& inputContext,
                                             IGameCamera& gameCamera, UiAudioManager& audioManager,
                                             IUserDataContext& userDataContext, ISessionController& sessionController,
                                             IUserStatisticsManager& userStatistics, IGameSettingsManager& gameSettings,
                                             IUserEntitiesManager& userEntitiesManager,
                                             INetworkTimeManager& timeManager, IDamageEventsProvider& damageEvents,
                                             ILanguageManager& languageManager)
    : _gameManager(gameManager),
      _inputContext(inputContext),
      _gameCamera(gameCamera),
      _audioManager(audioManager),
      _userDataContext(userDataContext),
      _sessionController(sessionController),
      _userStatistics(userStatistics),
      _gameSettings(gameSettings),
      _userEntitiesManager(userEntitiesManager),
      _timeManager(timeManager),
      _damageEvents(damageEvents),
      _languageManager(languageManager) {}

void InputGameHudPresenter::OnInit() {
    // The entity comes before BindControls because a bind sends the current values at once, and
    // OnMovement and OnRotation drop what arrives while there is no entity.
    _userInputEntity = _inputContext.CreateEntity();
    _userInputEntity->AddInteractionTargetListener(this);
    BindControls();
    BindDisplay();

    const LocalAvatars avatars(_userEntitiesManager);
    _disposable.Add(Rx::EveryUpdate().Subscribe(this, &InputGameHudPresenter::OnUpdate));
    _disposable.Add(avatars.WhenSpawned().Subscribe(this, &InputGameHudPresenter::OnLocalAvatarSpawned));
    // A death may be followed by a removal of the same avatar. Both lead to one handler, and the
    // second call does nothing, because _controlledAvatar is already empty by then.
    _disposable.Add(avatars.WhenRemoved().Subscribe(this, &InputGameHudPresenter::OnLocalAvatarLost));
    _disposable.Add(avatars.WhenDied().Subscribe(this, &InputGameHudPresenter::OnLocalAvatarLost));
    _disposable.Add(_timeManager.TimerCreate.Add(this, &InputGameHudPresenter::OnTimerCreate));
    _disposable.Add(_timeManager.TimerRemove.Add(this, &InputGameHudPresenter::OnTimerRemove));
    _disposable.Add(_damageEvents.HandledDamage.Add(this, &InputGameHudPresenter::OnHandleDamage));
}

void InputGameHudPresenter::BindControls() {
    BindContext& context = Context();
    context.Signal<Vector2>("MovementDrag", this, &InputGameHudPresenter::OnMovement);
    context.Signal<float>("XDrag", this, &InputGameHudPresenter::OnRotation);
    // The aim is level: vertical movement only counts towards a swipe shot.
    context.Signal<float>("YDrag", this, [] {});
    context.Signal<Vector2>("StartPointerPosition", this, &InputGameHudPresenter::OnStartPosition);
    context.Signal<Vector2>("CurrentPointerPosition", this, &InputGameHudPresenter::OnCurrentPosition);
    context.Signal<bool>("DragState", this, &InputGameHudPresenter::OnDragState);
    context.Signal("TrackPadButtonPress", this, &InputGameHudPresenter::OnButtonPress);
    context.Signal("InteractiveClick", this, &InputGameHudPresenter::OnInteractiveClick);
    context.Signal("Options", this, [this] { Open("game_options_view"); });
    context.Signal("Statistics", this, [this] { Open("statistics_hud"); });

    context.Bind("FixedDragPoint", _fixedDragPointProperty, RelationType::TwoWay);
    context.Bind("TrackPadButtonEnabled", _trackPadButtonEnabledProperty, RelationType::TwoWay);
    context.Bind("TrackpadSensitivity", _trackPadSensitivityProperty, RelationType::TwoWay);
    context.Bind("LineActivation", _activationModelProperty, RelationType::TwoWay);
    context.Bind("InteractiveActivation", _activationViewProperty);
    context.Bind("TargetPosition", _positionModelProperty);
    context.Bind("MovementRect", _rectMovementProperty, RelationType::TwoWay);
    context.Bind("AimRect", _rectAimProperty, RelationType::TwoWay);
    context.Bind("ShootRect", _rectShootProperty, RelationType::TwoWay);
}

void InputGameHudPresenter::BindDisplay() {
    Context().TextData("Name", _nameProperty);
    Context().TextData("GameTime", _gameTime);
    Context().TextData("CurrentRound", _currentRound);
    // Each counter takes two keys: "Kills" carries the number and "KillsT" its title.
    for (Counter& counter : _statistics) {
        Context().TextData(std::string(counter.Key) + "T", counter.Title);
        Context().TextData(counter.Key, counter.Value);
    }
    _aim.Bind(Context());
}

void InputGameHudPresenter::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(onShowed);
    FillRect("movement_zone", _rectMovementProperty);
    FillRect("aim_zone", _rectAimProperty);
    FillRect("shot_button", _rectShootProperty);
    // Everything is read in full on each show, since changes to statistics and settings are not
    // heard while the HUD is hidden.
    FillDisplay();
    ReadSettings();
    _whileShown.Add(_userStatistics.StatisticChanged.Add(this, &InputGameHudPresenter::OnPlayerStatisticChanged));
    _whileShown.Add(_gameSettings.SettingsChanged.Add(this, &InputGameHudPresenter::OnSettingsChanged));
    // A round timer that was created before OnInit subscribed has already raised its event, so it
    // is looked up here.
    if (TimerPtr timer; _timeManager.TryGetTimer(::Common::GameConst::RoundTimerTag, timer)) OnTimerCreate(timer);
}

// Only the show-time subscriptions end here. Those in _disposable, OnUpdate among them, run on
// until OnClose.
void InputGameHudPresenter::OnHide(Engine::Callback<> onHidden) {
    PresenterBase::OnHide(onHidden);
    _whileShown.Clear();
    _aim.Reset();
}

void InputGameHudPresenter::OnClose() {
    _whileShown.Clear();
    _disposable.Clear();
    // Ends a CountDown that is still waiting for its next frame, which would otherwise resume on a
    // closed presenter.
    Engine::StopRoutines(this);
    // Passing the controlled avatar itself satisfies the handler's comparison, so the shooting
    // listener is taken off while this object still exists.
    OnLocalAvatarLost(_controlledAvatar);
    // The view unbinds after this, and its last signals must find nothing to write to.
    const auto input = std::exchange(_userInputEntity, {});
    if (!input || !input->IsEnabled()) return;
    // The entity is not destroyed here, so it is left without a listener and standing still;
    // otherwise the last stick direction would stay on it.
    input->RemoveInteractionTargetListener();
    input->ReplaceMovementDirection({0, 0, 0});
}

// Copies a window's position and size from the player's layout: {100, 50} and {250, 250} become
// the rect {100, 50, 250, 250}. A key that the layout lacks leaves the rect unchanged.
void InputGameHudPresenter::FillRect(const std::string& key, Rx::ReactiveProperty<Engine::Rect>& rectProperty) {
    const auto* entry = _gameSettings.UiCustomsData()->Find(key);
    if (!entry) return;
    const Vector2 position = entry->first.WindowPosition(), size = entry->first.WindowSize();
    rectProperty.SetValue({position.x, position.y, size.x, size.y});
}

void InputGameHudPresenter::OnSettingsChanged(GameSettingsType type, GameCore::GameSettings::IGameSettings&) {
    // A shot begun under the old input type has to end now. After a change to Auto,
    // CheckShootingState returns early and would leave the trigger raised.
    if (type == GameSettingsType::InputType && HasAvatar()) _controlledAvatar->SetIsShooting(false);
    ReadSettings();
}

void InputGameHudPresenter::ReadSettings() {
    _fixedDragPointProperty.SetValue(_gameSettings.FixedDragPointState());
    _trackPadButtonEnabledProperty.SetValue(_gameSettings.CurrentInputType() == InputType::Button);
    _trackPadSensitivityProperty.SetValue(_gameSettings.TrackPadSensitivity());
    // The acceleration is not bound to the view as the sensitivity is; OnRotation applies it.
    _trackPadAcceleration = _gameSettings.TrackPadAcceleration();
}

void InputGameHudPresenter::OnUpdate() {
    if (EntityDetected() && _tempDetectedEntity->hasPosition()) {
        const Engine::Vector3 target = _tempDetectedEntity->position().Value;
        _positionModelProperty.SetValue(Vector2(_gameCamera.CameraComponent().WorldToScreenPoint(target)));
    }
    // The pad reports only a change of rate, but the avatar turns once for each write: a steady drag must go on
    // turning.
    if (_rotationForce != 0) _userInputEntity->ReplaceRotationForce(_rotationForce);
    StepRefireWindow();
    // Asked anew each frame, because OnLocalAvatarLost does not run in every case in which the
    // avatar goes.
    _aim.SetAiming(HasAvatar());
}

void InputGameHudPresenter::OnLocalAvatarSpawned(GameEntity* avatar) {
    // The former avatar is released first, or this object would stay its listener and its shots
    // would move the sight of the new one.
    OnLocalAvatarLost(_controlledAvatar);
    _controlledAvatar = avatar;
    avatar->AddShootingListener(this);
    _aim.SetAiming(true);
    // Starts the look direction where the avatar already faces. An unrotated avatar gives
    // Axis::Forward itself.
    _userInputEntity->ReplaceUserLookDirection(avatar->lookRotation().Value * Engine::Axis::Forward);
}

void InputGameHudPresenter::OnLocalAvatarLost(GameEntity* avatar) {
    // A late event about a former avatar must not take away the current one. With no avatar at all
    // both sides are null, and the rest runs without effect.
    if (avatar != _controlledAvatar) return;
    // The listener is removed only from an entity that is still enabled; one already destroyed is
    // merely forgotten.
    if (HasAvatar()) avatar->RemoveShootingListener(this);
    _controlledAvatar = nullptr;
    _aim.SetAiming(false);
}

// Null means that the target is gone: both activation properties turn false, and OnUpdate stops
// moving the marker.
void InputGameHudPresenter::OnInteractionTargetChanged(GameEntity* value) {
    _activationModelProperty.SetValue(value != nullptr);
    _activationViewProperty.SetValue(value != nullptr);
    _tempDetectedEntity = value;
}

void InputGameHudPresenter::OnMovement(Vector2 direction) {
    // The stick's plane is laid on the ground, its y becoming z: {0.5, 1} gives {0.5, 0, 1}. The
    // check is needed because the stick's binder sends a last zero at unbind, after OnClose has
    // emptied the handle.
    if (_userInputEntity) _userInputEntity->ReplaceMovementDirection({direction.x, 0, direction.y});
}

// Forces up to Epsilon count as none. Above that, the force is multiplied by (1 + 100 *
// acceleration) to the power of its size, so quick swipes gain more than slow ones. With an
// acceleration of 0.01 the base is 2: a force of 2 becomes 2 * 4 = 8, and -2 becomes -8, as only
// the size enters the power.
void InputGameHudPresenter::OnRotation(float xForce) {
    const float size = std::abs(xForce);
    _rotationForce = size > Engine::Epsilon ? xForce : 0;
    if (_rotationForce != 0 && _trackPadAcceleration > Engine::Epsilon)
        _rotationForce *= std::pow(1 + 100 * _trackPadAcceleration, size);
    // OnUpdate repeats only a force other than zero, so this is the one place that hands a zero on
    // to the entity.
    if (_userInputEntity) _userInputEntity->ReplaceRotationForce(_rotationForce);
}

void InputGameHudPresenter::OnInteractiveClick() {
    _audioManager.SimpleClick();
    // The flag is only raised here; nothing in this class lowers it.
    _userInputEntity->SetIsInteractionUse(true);
}

void InputGameHudPresenter::Open(const std::string& routeKey) {
    _audioManager.SimpleClick();
    Route()->RouteTo(routeKey, true);
}

// At a round's end the avatar is destroyed without any stream telling of it.
bool InputGameHudPresenter::HasAvatar() const { return _controlledAvatar && _controlledAvatar->IsEnabled(); }

void InputGameHudPresenter::OnDragState(bool dragging) {
    // A repeated state changes nothing, so the release below is handled once per drag.
    if (std::exchange(_trackPadDragging, dragging) == dragging) return;
    // Cleared before the check: with the old positions kept, a swipe's rise would still exceed the
    // limit, and letting go would raise the trigger again.
    if (!dragging) _startDragPosition = _currentDragPosition = {0, 0};
    CheckShootingState();
}

void InputGameHudPresenter::OnStartPosition(Vector2 position) {
    if (!_trackPadDragging) return;
    _startDragPosition = position;
    // The current position starts at the same point, so the rise is counted from 0 and not against
    // an older position.
    OnCurrentPosition(position);
}

void InputGameHudPresenter::OnCurrentPosition(Vector2 position) {
    if (!_trackPadDragging) return;
    _currentDragPosition = position;
    CheckShootingState();
}

// Only raises the trigger. The end of the drag lowers it, through CheckShootingState.
void InputGameHudPresenter::OnButtonPress() {
    if (_trackPadButtonEnabledProperty.Value() && HasAvatar()) _controlledAvatar->SetIsShooting(true);
}

// Raises the trigger on a swipe and lowers it when the finger is lifted; in Auto mode it leaves
// the trigger alone. A swipe has to rise by more than 150: from y 100, reaching 250 does nothing
// and 251 fires. Sinking back afterwards does not stop the shot, only the release does. In Button
// mode just the lowering applies, since OnButtonPress does the raising.
void InputGameHudPresenter::CheckShootingState() {
    const InputType inputType = _gameSettings.CurrentInputType();
    if (inputType == InputType::Auto || !HasAvatar()) return;
    const bool swipes = inputType == InputType::Swipe;
    if (swipes && _currentDragPosition.y - _startDragPosition.y > DragPixelsToShoot)
        _controlledAvatar->SetIsShooting(true);
    if (_trackPadDragging || !_controlledAvatar->isShooting()) return;
    _controlledAvatar->SetIsShooting(false);
    // Only a swipe shot opens the refire window that StepRefireWindow counts down.
    if (swipes) _shootingInputTimer = ShootingAfterDraggingDuration;
}

// Lets a new touch soon after a swipe shot fire without another swipe. A touch 0.2 seconds after
// the release finds about 0.15 seconds left, raises the trigger and closes the window. Releasing
// that shot opens a new window, so tapping quickly keeps firing. A frame that brings the timer to
// exactly 0 no longer fires, even with the finger down.
void InputGameHudPresenter::StepRefireWindow() {
    if (!HasAvatar() || _controlledAvatar->isShooting() || _shootingInputTimer <= 0) return;
    _shootingInputTimer = std::max(_shootingInputTimer - Engine::Time::Delta(), 0.0f);
    if (_shootingInputTimer == 0 || !_trackPadDragging) return;
    _controlledAvatar->SetIsShooting(true);
    _shootingInputTimer = 0;
}

void InputGameHudPresenter::FillDisplay() {
    const std::string roundLabel = MatchTexts::Localized(_languageManager, RoundLocalizationKey);
    // RoundIdx counts from 0, so the first round is shown as 1.
    _currentRound.SetValue(Localisation::Format(roundLabel, _gameManager.Controller().RoundIdx() + 1));
    if (const auto* account = _userDataContext.AccountInfo()) _nameProperty.SetValue(account->Name());
    // Has to be set before the counters are read and before OnShow subscribes to changes, because
    // both go by this id.
    _localPlayer = _sessionController.LocalPlayerId();
    for (Counter& counter : _statistics) {
        counter.Title.SetValue(MatchTexts::Localized(_languageManager, counter.TitlePath));
        counter.Value.SetValue(Localisation::ToText(_userStatistics.GetById(_localPlayer, counter.Statistic).Value));
    }
}

void InputGameHudPresenter::OnPlayerStatisticChanged(GameStatisticKey statisticType, UserId id,
                                                     StatisticChanges changes) {
    if (id != _localPlayer) return;
    for (Counter& counter : _statistics) {
        // The change carries the value to show, so it replaces the text and is not added to it.
        if (counter.Statistic == statisticType) counter.Value.SetValue(Localisation::ToText(changes.Value));
    }
}

void InputGameHudPresenter::OnTimerCreate(const TimerPtr& timer) {
    // Starting the routine on this object is what lets StopRoutines(this) end it in OnClose.
    if (timer->Tag() == ::Common::GameConst::RoundTimerTag) Engine::Start(this, CountDown(timer));
}

// A countdown sees for itself that its timer has gone.
void InputGameHudPresenter::OnTimerRemove(const TimerPtr&) {}

// Takes the timer by value: the routine outlives the call that started it, and a reference could
// dangle after the first wait.
Engine::Routine InputGameHudPresenter::CountDown(TimerPtr timer) {
    const float duration = _gameManager.Config().MaxRoundsDuration();
    while (timer->IsActive()) {
        // The clock shows whole seconds, so it hears only of whole seconds, and formats no text in the frames between.
        const int64_t left = Engine::TimeSpan::FromSeconds(duration - timer->Time()).milliseconds;
        // With a duration of 120 and 30.4 seconds gone, 89600 ms are left and 89000 are set. Up to
        // a second past the end the remainder cancels the negative time, and the clock shows 0.
        _gameTime.SetValue({left - left % 1000});
        co_await Engine::NextFrame();
    }
    _gameTime.SetValue({});
}

void InputGameHudPresenter::OnHandleDamage(GameEntity& source, GameEntity&, const ApplyDamageInfo& applyDamage) {
    // Damage to shield or health is enough for a pulse; a hit that took neither gives none.
    if (source.isLocallyOwned() && (applyDamage.ShieldDamage > 0 || applyDamage.HealthDamage > 0)) _aim.PlayHit();
}

}
