/*
 * Copies the account's name, level, experience and statistics into the texts and bars that the
 * views bind. The badge subscribes once in OnInit and stays current while hidden; the profile
 * subscribes on each show and reads everything again at that point. A click on the badge raises
 * the blur first and opens the profile from its callback. The blur is lowered when the profile
 * closes, or when the badge is shown again or closed.
 */
#include "game/ui/shop/player/player_presenters.h"

#include "game/backend/services/analytics/game_analytics.h"
#include "game/data/account/user_data_context.h"
#include "game/presentation/audio/ui_audio_manager.h"
#include "platform/localisation/localisation.h"

namespace GameLayer::UserInterface::Panels::Player {

namespace {

// The backend stores whole numbers only.
constexpr float KillDeathScale = 10'000;

// More than one presenter calls this on the way back to the menu, so it has to do nothing once the
// blur is gone.
void LowerBlur(IBlurBackSimpleController& blur) {
    if (blur.IsShown()) blur.Hide();
}

}

std::string NicknameOf(const IUserDataContext& user) { return user.AccountInfo() ? user.AccountInfo()->Name() : ""; }

void ExperienceBar::Bind(BindContext& context) {
    context.TextData("CurrentExperience", _playerCurrentExperience);
    context.TextData("TargetExperience", _playerTargetExperience);
    context.Bind("ExperiencePercentMax", _playerExperiencePercentMax);
    context.Bind("ExperiencePercentMin", _playerExperiencePercentMin);
    context.Bind("ExperiencePercentage", _playerExperiencePercentage);
}

void ExperienceBar::Show(const IUserDataContext& user) {
    const double experience = user.GetExistedExp();
    const double target = user.GetTargetExp();
    _playerCurrentExperience.SetValue(Localisation::ToText(experience, "F0"));
    _playerTargetExperience.SetValue(Localisation::ToText(target, "F0"));
    // The percentage is written as a fraction, so the bar runs from 0 to 1 and not to 100.
    _playerExperiencePercentMax.SetValue(1);
    _playerExperiencePercentMin.SetValue(0);
    // With no experience the bar is set to 0 without dividing, which also covers a target of 0 at
    // that point. An experience of 250 with a target of 1000 fills it to 0.25.
    _playerExperiencePercentage.SetValue(experience > 0 ? static_cast<float>(experience / target) : 0);
}

void PlayerPresenterBase::OnInit() {
    Context().TextData("PlayerName", _playerName);
    Context().TextData("CurrentPlayerLevel", _currentPlayerLevel);
    Context().TextData("NextPlayerLevel", _nextPlayerLevel);
    _experience.Bind(Context());
    // Subscribed here and not in OnShow, so that hiding the badge does not stop the updates.
    // OnClose ends them.
    _subscriptions.Add(_userCtx.LevelUpdated.Add(this, &PlayerPresenterBase::OnPlayerInfoComplete));
    _subscriptions.Add(_userCtx.PlayerDataUpdated.Add(this, &PlayerPresenterBase::OnPlayerInfoComplete));
    _subscriptions.Add(_userCtx.NicknameChanged.Add(this, &PlayerPresenterBase::OnUpdateNicknameComplete));
}

void PlayerPresenterBase::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(std::move(onShowed));
    // OnPlayerInfoComplete leaves the name alone, so the name is read here. This also makes the
    // first showing independent of any event.
    _playerName.SetValue(NicknameOf(_userCtx));
    OnPlayerInfoComplete();
}

void PlayerPresenterBase::OnPlayerInfoComplete() {
    _currentPlayerLevel.SetValue(Localisation::ToText(_userCtx.Level()));
    _nextPlayerLevel.SetValue(Localisation::ToText(_userCtx.Level() + 1));
    _experience.Show(_userCtx);
}

void InteractionPlayerPresenter::OnInit() {
    PlayerPresenterBase::OnInit();
    Context().Signal("PlayerInfoClick", this, &InteractionPlayerPresenter::OnPlayerInfoClick);
}

void InteractionPlayerPresenter::OnShow(Engine::Callback<> onShowed) {
    PlayerPresenterBase::OnShow(std::move(onShowed));
    // When the badge is shown again, the screen that needed the blur is done.
    LowerBlur(_blurBackController);
}

void InteractionPlayerPresenter::OnClose() {
    // The base ends the subscriptions, so this override has to call it.
    PlayerPresenterBase::OnClose();
    LowerBlur(_blurBackController);
}

void InteractionPlayerPresenter::OnPlayerInfoClick() {
    _audioManager.SimpleClick();
    // The profile opens only after the blur has been shown. The route is tested inside the
    // callback because it may have gone in the meantime.
    _blurBackController.Show({this, [this] {
                                  if (Route()) Route()->RouteTo("player_info_view", true);
                              }});
}

void PlayerInfoPresenter::OnInit() {
    Context().Signal("CloseClick", this, &PlayerInfoPresenter::OnCloseClicked);
    Context().Signal("EditNickname", this, &PlayerInfoPresenter::OnEditNickname);
    Context().Signal("FriendsBoard", this, &PlayerInfoPresenter::OnFriendsBoard);
    Context().TextData("Name", _nameProperty);
    Context().TextData("Level", _levelProperty);
    Context().TextData("PlayedGames", _playedGamesProperty);
    Context().TextData("Wins", _winsProperty);
    Context().TextData("Loses", _losesProperty);
    Context().TextData("KdValue", _kdProperty);
    _experience.Bind(Context());
}

void PlayerInfoPresenter::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(std::move(onShowed));
    // Reports the view key, so renaming the view also changes the name under which its openings
    // are counted.
    _analytics.WindowOpen(ViewKey());
    _subscriptions.Add(_userCtx.PlayerDataUpdated.Add(this, &PlayerInfoPresenter::PlayerInfoUpdated));
    _subscriptions.Add(_userCtx.StatisticsUpdated.Add(this, &PlayerInfoPresenter::StatisticsUpdated));
    _subscriptions.Add(_userCtx.NicknameChanged.Add(this, &PlayerInfoPresenter::OnNicknameChanged));
    // The handlers are called directly once, because changes made while the screen was hidden were
    // not heard.
    PlayerInfoUpdated();
    StatisticsUpdated();
    _audioManager.WindowAction();
}

void PlayerInfoPresenter::OnHide(Engine::Callback<> onHidden) {
    PresenterBase::OnHide(std::move(onHidden));
    // Without this, each new showing would add the same handlers again.
    _subscriptions.Clear();
}

void PlayerInfoPresenter::OnClose() {
    _subscriptions.Clear();
    // The blur is lowered here and not in OnHide, because the profile also hides when it gives way
    // to the nickname or friends screen, and the blur should stay up behind those.
    LowerBlur(_blurBackController);
}

void PlayerInfoPresenter::PlayerInfoUpdated() {
    _nameProperty.SetValue(NicknameOf(_userCtx));
    _levelProperty.SetValue(Localisation::ToText(_userCtx.Level()));
    _experience.Show(_userCtx);
}

void PlayerInfoPresenter::StatisticsUpdated() {
    using enum GameCore::DataContexts::ContextData::PlayerStatisticType;
    const std::uint32_t games = _userCtx.GetStatistic(GamesPlayed);
    const std::uint32_t wins = _userCtx.GetStatistic(Wins);
    _playedGamesProperty.SetValue(Localisation::ToText(games));
    _winsProperty.SetValue(Localisation::ToText(wins));
    // The values are unsigned, so more wins than games would wrap round to a huge number. With 2
    // games and 3 wins, min gives 2 and the losses are 0.
    _losesProperty.SetValue(Localisation::ToText(games - std::min(wins, games)));
    // The stored ratio is a scaled whole number: 15000 / 10000 is shown as 1.50. The cast comes
    // before the division, which would otherwise lose the fraction if it were done in whole
    // numbers.
    _kdProperty.SetValue(
        Localisation::ToText(static_cast<float>(_userCtx.GetStatistic(KillDeath)) / KillDeathScale, "F2"));
}

void PlayerInfoPresenter::GiveWayTo(const std::string& routeKey) {
    // A screen that is still fading cannot hide, and would stay under the other.
    if (!Route()->RouteHide()) return;
    // Comes after the hide, so a press that is refused makes no sound.
    _audioManager.SimpleClick();
    Route()->RouteTo(routeKey, true);
}

void PlayerInfoPresenter::OnCloseClicked() {
    // Presses that arrive while the screen is not shown are dropped, so a quick second press does
    // not go back twice.
    if (!Route()->IsShow()) return;
    _audioManager.SimpleClick();
    Route()->RouteBack();
}

}
