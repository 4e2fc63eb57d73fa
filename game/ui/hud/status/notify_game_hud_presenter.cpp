/*
 * Turns each reported death into one line of rich text, killer first, and sends it to the view as
 * a command. It listens from OnShow until OnHide or OnClose, so a death while the panel is hidden
 * leaves no line.
 */
#include "game/ui/hud/status/notify_game_hud_presenter.h"

#include "platform/base/text.h"

namespace GameLayer::UserInterface::Panels::GameHud {

void NotifyGameHudPresenter::OnInit() {
    Context().Trigger("NotifyMessage", _messageProp);
    Context().Bind("NotifyForegroundColor", _foregroundProp);
    Context().Bind("NotifyBackgroundColor", _backgroundProp);
    Context().Bind("NotifySizeDelta", _sizeDeltaProp);
}

void NotifyGameHudPresenter::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(onShowed);
    _listening = _deathRegistry.EntityDeath.Add(this, &NotifyGameHudPresenter::OnEntityDead);
}

void NotifyGameHudPresenter::OnHide(Engine::Callback<> onHidden) {
    PresenterBase::OnHide(onHidden);
    _listening.Dispose();
}

void NotifyGameHudPresenter::OnEntityDead(
    const GameCore::Entities::LifeCircle::EntityDeathData<GameEntity>& entityDeathData) {
    const auto& death = entityDeathData.DeathData;
    _messageProp.Execute(GetColoredPlayer(death.EntityKillerPlayerId) + " " + GetLocalizedKillMessage() + " " +
                         GetColoredPlayer(death.DeadEntityOwnerId));
}

std::string NotifyGameHudPresenter::GetColoredPlayer(UserId userId) const {
    const UserId local = _sessionController.LocalPlayerId();
    const std::string name = MatchTexts::LiteralName(_sessionController, userId);
    // Tested before the team, so the local player's name keeps its own colour whatever InOneTeam
    // answers for a player paired with himself.
    if (userId == local) return GetColored(name, OurColorKey);
    return GetColored(name, _sessionController.InOneTeam(local, userId) ? TeammateColorKey : EnemyColorKey);
}

std::string NotifyGameHudPresenter::GetLocalizedKillMessage() const {
    // Lowered before the tag is put around it, so only the words change.
    return GetColored(Engine::ToLower(MatchTexts::Localized(_localizationManager, KillMessageLocKey)),
                      KillMessageColorKey);
}

std::string NotifyGameHudPresenter::GetColored(std::string_view context, std::string_view colorKey) {
    // The colour fills the first place and the text the second: "Bot" with "#c03a3c" gives
    // <color=#c03a3c>Bot</color>.
    return Engine::Format("<color={0}>{1}</color>", colorKey, context);
}

}
