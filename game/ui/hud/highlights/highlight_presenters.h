// The two kinds of marker: objectives with their distance, and team mates with what the settings ask for.
#pragma once

#include "game/settings/local/game_settings.h"
#include "game/ui/hud/highlights/highlight_presenter_base.h"

namespace GameLayer::UserInterface::Panels::GameHud::Highlights {

namespace Objectives {

// Pairs each kind of marker with the presenter that creates it. A presenter names its view and
// category and builds markers on demand, while pooling, ticking and placing stay in the two base
// classes. The objective marker needs only its category's settings. The team mate marker also
// takes the session, for name and colour, and the game settings, for the parts of the status to
// show.
class ObjectiveHighlightDataContext final : public EntityHighlightDataContextBase {
public:
    // The icon is read once here, unlike the colour, which is bound to the settings' own property.
    explicit ObjectiveHighlightDataContext(const HighlightCategorySettings& settings)
        : EntityHighlightDataContextBase(settings), _iconProperty(settings.HighlightIcon()) {}

    void Bind(BindContext& context) override;

private:
    void OnRefresh(GameEntity& localAvatar) override;

    Rx::ReactiveProperty<SpriteRef> _iconProperty;
    // Both 11.6 and 12.4 read "12m", so moving between them leaves the status alone.
    WholeNumberText _distance{"{0:F0}m"};
};

class ObjectivesHighlightPresenter final : public HighlightPresenterBase {
public:
    using HighlightPresenterBase::HighlightPresenterBase;

    std::string ViewKey() const override { return "objective_highlight_hud"; }

private:
    HighlightCategory HighlightedCategoryKey() const override { return HighlightCategory::Objective; }
    ContextPtr CreateContextForEntity(const HighlightCategorySettings& categorySettings) override;
};

}

namespace Players {

using GameCore::GameSettings::IGameSettingsManager;

class TeammateHighlightDataContext final : public EntityHighlightDataContextBase {
public:
    TeammateHighlightDataContext(ISessionController& sessionController, const HighlightCategorySettings& settings,
                                 IGameSettingsManager& gameSettings);

    void Bind(BindContext& context) override;

private:
    void OnRefresh(GameEntity& localAvatar) override;
    void OnActivated() override;
    // InsideEnabled follows these two hooks: true while the whole frame fits the bounds, false
    // while the marker is held as a sign.
    void OnMoveOutside() override { _insideHighlightEnabled.SetValue(false); }
    void OnMoveInside() override { _insideHighlightEnabled.SetValue(true); }
    void CheckStatus();

    ISessionController& _sessionController;
    IGameSettingsManager& _gameSettings;
    // Copies of the settings, taken in CheckStatus, so that a refresh need not ask for them.
    bool _nameEnabled = false, _distanceEnabled = false;
    // The settings or the player changed since the status was last written.
    bool _statusStale = true;
    // Looked up on activation and kept, as the target does not change between refreshes.
    std::string _playerName;
    // The tags enclose the distance alone; the name is added after the closing ones.
    WholeNumberText _distance{"<size=110%><b>{0:F0}m</b></size>"};
    Rx::ReactiveProperty<Engine::Color> _playerColorProperty;
    Rx::ReactiveProperty<bool> _insideHighlightEnabled;
};

class TeammatesHighlightPresenter final : public HighlightPresenterBase {
public:
    TeammatesHighlightPresenter(EntityHighlightManager& highlightManager, Di::TickManager& tickManager,
                                IMainUiManager& uiManager, HighlightsConfig configs,
                                ISessionController& sessionController, IUserEntitiesManager& userEntitiesManager,
                                IGameSettingsManager& gameSettings)
        : HighlightPresenterBase(highlightManager, tickManager, uiManager, std::move(configs), userEntitiesManager),
          _sessionController(sessionController),
          _gameSettings(gameSettings) {}

    std::string ViewKey() const override { return "teammates_highlight_hud"; }

private:
    HighlightCategory HighlightedCategoryKey() const override { return HighlightCategory::Teammate; }
    ContextPtr CreateContextForEntity(const HighlightCategorySettings& categorySettings) override;

    // Handed by reference to the markers, so both services must outlive them.
    ISessionController& _sessionController;
    IGameSettingsManager& _gameSettings;
};

}
}
