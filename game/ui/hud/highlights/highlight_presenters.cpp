/*
 * Fills in what the two kinds of marker show beyond their frame. An objective adds an icon and a
 * distance; a team mate adds a colour and a status made of distance, name or both, as the game
 * settings ask. OnRefresh can run every frame, so both kinds write the status only when a part of
 * it may have changed.
 */
#include "game/ui/hud/highlights/highlight_presenters.h"

#include "game/ecs/model/game/game_entity.h"
#include "platform/render/sprite.h"

namespace GameLayer::UserInterface::Panels::GameHud::Highlights {

namespace Objectives {

void ObjectiveHighlightDataContext::Bind(BindContext& context) {
    EntityHighlightDataContextBase::Bind(context);
    context.Bind("IconColor", Settings.IconColor());
    context.Bind("Icon", _iconProperty, RelationType::TwoWay);
    StatusEnabledProperty.SetValue(true);
}

void ObjectiveHighlightDataContext::OnRefresh(GameEntity& localAvatar) {
    if (_distance.Update(DistanceTo(localAvatar))) StatusProperty.SetValue(_distance.Text());
}

HighlightPresenterBase::ContextPtr ObjectivesHighlightPresenter::CreateContextForEntity(
    const HighlightCategorySettings& categorySettings) {
    return std::make_shared<ObjectiveHighlightDataContext>(categorySettings);
}

}

namespace Players {

TeammateHighlightDataContext::TeammateHighlightDataContext(ISessionController& sessionController,
                                                           const HighlightCategorySettings& settings,
                                                           IGameSettingsManager& gameSettings)
    : EntityHighlightDataContextBase(settings), _sessionController(sessionController), _gameSettings(gameSettings) {
    _gameSettings.SettingsChanged.Add(this, [this](auto, auto&) { CheckStatus(); });
    // Fills the flags at once, without waiting for a first change of the settings.
    CheckStatus();
}

void TeammateHighlightDataContext::Bind(BindContext& context) {
    EntityHighlightDataContextBase::Bind(context);
    context.Bind("PlayerColor", _playerColorProperty, RelationType::TwoWay);
    context.Bind("InsideEnabled", _insideHighlightEnabled, RelationType::TwoWay);
}

void TeammateHighlightDataContext::CheckStatus() {
    _nameEnabled = _gameSettings.ShowPlayerNameInHighlight();
    _distanceEnabled = _gameSettings.ShowPlayerDistanceInHighlight();
    // Switching the name on or off leaves the distance text as it was, so this flag is what forces
    // the new status.
    _statusStale = true;
    StatusEnabledProperty.SetValue(_nameEnabled || _distanceEnabled);
}

void TeammateHighlightDataContext::OnActivated() {
    const UserId owner = TargetEntity()->owner().Id;
    _playerName = MatchTexts::LiteralName(_sessionController, owner);
    // A reused marker may still show another player's name at the same whole distance.
    _statusStale = true;
    _playerColorProperty.SetValue(MatchTexts::UserColor(_sessionController, owner));
}

void TeammateHighlightDataContext::OnRefresh(GameEntity& localAvatar) {
    // Update is skipped while the distance is off, so its text may be old; once it is on again,
    // this line renews the text before it is read below.
    const bool distanceChanged = _distanceEnabled && _distance.Update(DistanceTo(localAvatar));
    // The exchange stands first so that the flag is cleared even when the distance changed too;
    // the other way round, the next refresh would write the same status again.
    if (!std::exchange(_statusStale, false) && !distanceChanged) return;
    std::string status;
    if (_distanceEnabled) status = _distance.Text();
    // The line break is added only after a distance, so a name shown alone does not start with an
    // empty line.
    if (_nameEnabled) status += (_distanceEnabled ? "\n" : "") + _playerName;
    StatusProperty.SetValue(std::move(status));
}

HighlightPresenterBase::ContextPtr TeammatesHighlightPresenter::CreateContextForEntity(
    const HighlightCategorySettings& categorySettings) {
    return std::make_shared<TeammateHighlightDataContext>(_sessionController, categorySettings, _gameSettings);
}

}
}
