/*
 * Feeds the view's health and shield readouts from the two value managers. A change reaches
 * OnDataChanged, which hands it to Apply at once or when the game clock gets to its time; Apply
 * then reads the value afresh and publishes it. A shield value also passes through CheckCooldown,
 * which starts or ends the wait shown for the shields. _localAvatars holds the avatars listened to
 * and retained, _localAvatar the one added last, and OnResetAvatar undoes what
 * SubscribeToLocalAvatar did.
 */
#include "game/ui/hud/status/hud_player_info_presenter.h"

#include "game/core/flow/tick_task_scheduler.h"
#include "game/ecs/entities/values/health_manager.h"
#include "game/ecs/entities/values/shields_manager.h"
#include "game/gameplay/combat/items/records/i_items.h"

namespace GameLayer::UserInterface::Panels::GameHud {

HudPlayerInfoPresenter::HudPlayerInfoPresenter(IGameManager& gameManager, IUserEntitiesManager& userEntitiesManager,
                                               GameEntities::HealthManagement::HealthManager& healthManager,
                                               GameEntities::ShieldsManagement::ShieldsManager& shieldsManager,
                                               IDamageEventsProvider& damageEvents, IAudioPlayerProvider& audioPlayer,
                                               INetworkTimeManager& timeManager)
    : _gameManager(gameManager),
      _userEntitiesManager(userEntitiesManager),
      _damageEvents(damageEvents),
      _timeManager(timeManager),
      _health{healthManager},
      _shield{shieldsManager},
      _shieldBeginRestoreSfx(audioPlayer, {"shield_regen_sound_1", "shield_regen_sound_2", "shield_regen_sound_3"},
                             0.68f, 1) {}

void HudPlayerInfoPresenter::OnInit() {
    BindContext& context = Context();
    context.BindText("Health", _health.Value);
    context.BindText("MaxHealth", _health.Max);
    context.BindText("HealthDelta", _health.Delta);
    context.BindText("Shield", _shield.Value);
    context.BindText("MaxShield", _shield.Max);
    context.Bind("ShieldDelta", _shield.Delta);
    context.TextData("DeltaShield", _shield.Delta);
    context.Bind("ShieldCooldown", _shieldRestoreProperty);
    context.Bind("ShieldCooldownValue", _shieldRestoreValueProperty);

    const LocalAvatars avatars(_userEntitiesManager);
    // An avatar may already be alive when the panel is opened. Should the spawn event report it as
    // well, the check for duplicates in SubscribeToLocalAvatar drops it.
    if (GameEntity* avatar = avatars.LastLiving()) SubscribeToLocalAvatar(avatar);
    _disposable.Add(avatars.WhenSpawned().Subscribe(this, &HudPlayerInfoPresenter::SubscribeToLocalAvatar));
    _disposable.Add(avatars.WhenRemoved().Subscribe(this, &HudPlayerInfoPresenter::OnResetAvatar));
    _disposable.Add(avatars.WhenDied().Subscribe(this, &HudPlayerInfoPresenter::OnResetAvatar));
    _disposable.Add(_damageEvents.HandledDamage.Add(this, &HudPlayerInfoPresenter::OnHandledDamage));
    _shieldBeginRestoreSfx.Preload();
}

void HudPlayerInfoPresenter::OnClose() {
    _disposable.Clear();
    _shieldBeginRestoreSfx.Unload();
    // Walks a copy, because OnResetAvatar erases from _localAvatars. The subscriptions are gone by
    // now, so no new avatar comes in meanwhile.
    for (const auto& avatar : std::vector(_localAvatars)) OnResetAvatar(avatar);
}

void HudPlayerInfoPresenter::SubscribeToLocalAvatar(GameEntity* avatar) {
    // A second pass for the same avatar would double its listeners and its retain.
    if (std::ranges::count(_localAvatars, avatar, &Ecs::Handle<GameEntity>::Get) > 0) return;
    _localAvatars.emplace_back(avatar);
    _localAvatar = avatar;
    avatar->Retain(this);
    for (Gauge* gauge : {&_health, &_shield}) {
        gauge->Manager.AddListener(*avatar, this, &HudPlayerInfoPresenter::OnDataChanged);
        // A value that exists already is shown now, without waiting for the manager's next change.
        if (ValueManager::DynamicValue* value = nullptr; gauge->Manager.TryGetDynamicValue(*avatar, value))
            Apply(*gauge, *avatar);
    }
}

void HudPlayerInfoPresenter::OnResetAvatar(GameEntity* avatar) {
    const Ecs::Handle<GameEntity> kept = avatar;
    // Death and removal both lead here; the second finds nothing to erase and stops, so listeners
    // and retain are undone once.
    if (std::erase(_localAvatars, kept) == 0) return;
    for (Gauge* gauge : {&_health, &_shield}) {
        gauge->Manager.RemoveListener(*avatar, this, &HudPlayerInfoPresenter::OnDataChanged);
        // Forced, because the view runs the value on by itself and may show something else while
        // the property already holds 0.
        gauge->Value.SetValueAndForceNotify(0);
        gauge->Delta.SetValue(0);
    }
    if (avatar->IsRetainedBy(this)) avatar->Release(this);
    // The cooldown belongs to the latest avatar, so the loss of an earlier one leaves it alone.
    if (avatar != _localAvatar) return;
    if (_hasBrokenShield) EndCooldown();
    _localAvatar = nullptr;
}

void HudPlayerInfoPresenter::OnDataChanged(GameEntity& entity, ValueManager& valueManager, float time) {
    Gauge& gauge = &valueManager == &_health.Manager ? _health : _shield;
    // A change dated ahead waits for its time: at game time 10.0, one for 10.2 is scheduled, one
    // for 10.0 is applied now. The delayed call uses whichever avatar is local by then, and does
    // nothing if there is none.
    if (time <= _gameManager.GetGameTime()) return Apply(gauge, entity);
    const auto applyThen = [this, &gauge] {
        if (_localAvatar) Apply(gauge, *_localAvatar);
    };
    _timeManager.GetTimer(::Common::GameTimer::Game)
        ->Schedule(GameCore::Utilities::TaskSchedulers::UpdateType::Update, time, {this, applyThen});
}

void HudPlayerInfoPresenter::Apply(Gauge& gauge, GameEntity& entity) {
    GameCore::Entities::DynamicValues::DynamicData data;
    gauge.Manager.TryGetValue(entity, _gameManager.GetGameTime(), data);
    gauge.Max.SetValue(data.MaxValue);
    // The view may have run on from this very value.
    gauge.Value.SetValueAndForceNotify(data.Value);
    gauge.Delta.SetValue(data.ValuePerSecond);
    if (&gauge == &_shield) CheckCooldown();
    // Passes only on a gauge's first value, so the panel is shown by the second gauge to receive
    // one, and later values don't show it again.
    if (std::exchange(gauge.Received, true)) return;
    if (_health.Received && _shield.Received && !Route()->IsShow()) Route()->RouteShow();
}

// A rate of 0 is a paused regeneration.
void HudPlayerInfoPresenter::CheckCooldown() {
    const bool paused = _shield.Delta.Value() == 0;
    // Acts only on a change between paused and running, so repeated shield values neither replay
    // the sound nor restart the indicator.
    if (paused == _hasBrokenShield) return;
    if (!paused) {
        _shieldBeginRestoreSfx.PlayAny();
        return EndCooldown();
    }
    // _hasBrokenShield stays false here, so the next shield value tries again.
    if (!_localAvatar || !_localAvatar->hasAvatarItemInfo() || !_localAvatar->hasLastDamageTime()) return;
    _shieldRestoreValueProperty.SetValueAndForceNotify(0);
    _hasBrokenShield = true;
    const float elapsed = _gameManager.GetGameTime() - _localAvatar->lastDamageTime().Value;
    // The speed that fills the indicator in the time left: with a cooldown of 5 s and the last hit
    // 1 s ago, 4 s remain and the speed is 0.25 per second.
    _shieldRestoreProperty.SetValue(1 / (_localAvatar->avatarItemInfo().Value->ShieldsRegenCooldown() - elapsed));
}

void HudPlayerInfoPresenter::EndCooldown() {
    _shieldRestoreValueProperty.SetValueAndForceNotify(1);
    _shieldRestoreProperty.SetValue(0);
    _hasBrokenShield = false;
}

void HudPlayerInfoPresenter::OnHandledDamage(GameEntity&, GameEntity& target, const ApplyDamageInfo&) {
    // The property is at 0 since the cooldown began, so only a forced notification sends the
    // running indicator back to its start.
    if (&target == _localAvatar && _hasBrokenShield) _shieldRestoreValueProperty.SetValueAndForceNotify(0);
}

}
