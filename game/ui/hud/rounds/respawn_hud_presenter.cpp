/*
 * Shows the countdown and the killer's message for as long as the local player has no living
 * avatar. Showing the panel subscribes to the round's end, the frame updates and new local
 * avatars, then reads the dead body for its respawn time. Each frame lowers the countdown, but
 * reaching zero does not close the panel: that takes a living avatar or the end of the round.
 * Hiding drops all subscriptions, so each show starts afresh.
 */
#include "game/ui/hud/rounds/respawn_hud_presenter.h"

#include "game/ecs/model/game/game_entity.h"
#include "game/gameplay/modes/controllers/i_game_controller.h"
#include "game/gameplay/modes/deaths/game_death_registry_manager.h"
#include "game/presentation/audio/ui_audio_manager.h"
#include "platform/base/clock.h"
#include "platform/rx/sources.h"

namespace GameLayer::UserInterface::Panels::GameHud {

RespawnHudPresenter::RespawnHudPresenter(IGameDeathRegistryManager& gameDeathRegistryManager,
                                         IUserEntitiesManager& userEntitiesManager, IGameManager& gameManager,
                                         ISessionController& sessionController, UiAudioManager& audioManager,
                                         ILanguageManager& languageManager)
    : _gameDeathRegistryManager(gameDeathRegistryManager),
      _userEntitiesManager(userEntitiesManager),
      _gameManager(gameManager),
      _sessionController(sessionController),
      _audioManager(audioManager),
      _languageManager(languageManager) {}

void RespawnHudPresenter::OnInit() {
    Context().TextData("RespawnTime", _respawnTimeProperty);
    Context().TextData("ResultMode", _modeProperty);
    Context().TextData("ResultRound", _roundProperty);
    Context().TextData("DamageHistory", _damageHistoryProperty);
}

void RespawnHudPresenter::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(onShowed);
    _audioManager.RespawnAction();
    // The index is raised by one for display, so index 0 reads as round 1.
    _roundProperty.SetValue(_gameManager.Controller().RoundIdx() + 1);
    _modeProperty.SetValue(MatchTexts::ModeName(_languageManager, _sessionController));

    auto& localState = _gameManager.StateManager().LocalState();
    auto& localEntities = _userEntitiesManager.GetLocalUserContext();
    // Subscribed before the search for a body, so the panel can still close itself when none is
    // found.
    _disposable.Add(
        localState.WhenEntry(GameState::RoundFinalizing).Subscribe(this, &RespawnHudPresenter::OnRoundFinalize));
    _disposable.Add(Rx::EveryUpdate().Subscribe(this, &RespawnHudPresenter::OnUpdate));
    _disposable.Add(localEntities.WhenAdded("Avatar").Subscribe(this, &RespawnHudPresenter::OnLocalAvatarSpawned));

    GameEntity* body = nullptr;
    // An avatar that is dead but not yet marked for destruction.
    const auto isBody = [](GameEntity& avatar) { return avatar.isDied() && !avatar.isDestroy(); };
    // Zero means no such avatar: body stays unset, the message is not filled and the countdown
    // remains at 0.
    if (localEntities.GetLastEntity("Avatar", isBody, body) == 0) return;
    FillDamageMessage();
    // The call above shows a death that is already registered; this one refreshes the text when a
    // death is registered later.
    _disposable.Add(_gameDeathRegistryManager.LocalDeath.Add(this, [this](const auto&) { FillDamageMessage(); }));
    if (body->hasRespawnTime()) _respawnTime = body->respawnTime().Value;
}

void RespawnHudPresenter::OnHide(Engine::Callback<> onHidden) {
    _disposable.Clear();
    // A body without a respawn time leaves this field alone, so a leftover value would be counted
    // down at the next show.
    _respawnTime = 0;
    PresenterBase::OnHide(onHidden);
}

void RespawnHudPresenter::OnUpdate() {
    // Held at zero, since the avatar may appear later than the countdown ends. With 2.6 seconds
    // left the text reads 3, with 2.4 it reads 2.
    _respawnTime = std::max(_respawnTime - Engine::Time::Delta(), 0.0f);
    // Shown in whole seconds, rounded as the text rounds, so that the frames between format nothing.
    _respawnTimeProperty.SetValue(std::round(_respawnTime));
}

void RespawnHudPresenter::OnLocalAvatarSpawned(GameEntity* avatar) {
    // An avatar that is added already dead or marked for destruction does not end the wait.
    if (!avatar->isDied() && !avatar->isDestroy()) SafeBack(false);
}

void RespawnHudPresenter::SafeBack(bool force) {
    // Both a spawn and the round's end can ask for this, so a panel without a route or no longer
    // shown is left alone.
    if (Route() && Route()->IsShow()) Route()->RouteBack(force, true);
}

void RespawnHudPresenter::FillDamageMessage() {
    const auto& death = _gameDeathRegistryManager.LastLocalDeathData();
    if (!death) return;
    std::string text = "<size=130%>" + BuildKillingMessage(death->EntityKillerPlayerId) + "</size>";
    // The second line is left out when nobody assisted, as it would have no names to show.
    if (!death->AssistPlayers.empty()) text += "\n" + BuildAssistMessage(death->AssistPlayers);
    _damageHistoryProperty.SetValue(text);
}

std::string RespawnHudPresenter::BuildKillingMessage(UserId userId) const {
    // The localized text is the format pattern, so a translation needs a placeholder for the name
    // to appear.
    return Engine::Format(MatchTexts::Localized(_languageManager, KillingLocalMessageKey), GetColoredName(userId));
}

std::string RespawnHudPresenter::BuildAssistMessage(const std::vector<UserId>& users) const {
    std::string names;
    // One name to a line, with a line break after the last one too.
    for (const UserId user : users) names += GetColoredName(user) + "\n";
    return Engine::Format(MatchTexts::Localized(_languageManager, AssistKillingLocalMessageKey), names);
}

std::string RespawnHudPresenter::GetColoredName(UserId userId) const {
    // The name is escaped first and coloured second; the other way round the colour tag would be
    // escaped as well.
    return MatchTexts::Colored(MatchTexts::LiteralName(_sessionController, userId),
                               MatchTexts::UserColor(_sessionController, userId));
}

}
