// The kill feed: a line for each death, with both names coloured by what they are to the local player.
#pragma once

#include "game/gameplay/modes/deaths/i_entity_death_registry.h"
#include "game/ui/hud/hud_screen.h"

namespace GameLayer::UserInterface::Panels::GameHud {

// The services are held by reference and must outlive the presenter.
class NotifyGameHudPresenter final : public PresenterBase {
public:
    using IEntityDeathRegistry = GameCore::Entities::LifeCircle::IEntityDeathRegistry<GameEntity>;

    NotifyGameHudPresenter(IEntityDeathRegistry& deathRegistry, ISessionController& sessionController,
                           ILanguageManager& localizationManager)
        : _deathRegistry(deathRegistry),
          _sessionController(sessionController),
          _localizationManager(localizationManager) {}

    std::string ViewKey() const override { return "notify_game_hud"; }

private:
    // The colours are pasted as they stand into a rich text tag, so each must keep a form the tag
    // accepts, here a hash and six hex digits.
    static constexpr std::string_view OurColorKey = "#ddc604";
    static constexpr std::string_view TeammateColorKey = "#4cb5fe";
    static constexpr std::string_view EnemyColorKey = "#c03a3c";
    static constexpr std::string_view KillMessageColorKey = "#000000";
    static constexpr std::string_view KillMessageLocKey = "GAME/KILL_NOTIFY";
    // Width and height, handed to the view through NotifySizeDelta.
    static constexpr Engine::Vector2 SizeDelta{850, 80};
    static constexpr Engine::Color BackgroundColor = Engine::Color::Clear();

    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    void OnHide(Engine::Callback<> onHidden) override;
    // Ends the listening also when the panel is closed without being hidden first.
    void OnClose() override { _listening.Dispose(); }

    void OnEntityDead(const GameCore::Entities::LifeCircle::EntityDeathData<GameEntity>& entityDeathData);
    std::string GetColoredPlayer(UserId userId) const;
    std::string GetLocalizedKillMessage() const;
    static std::string GetColored(std::string_view context, std::string_view colorKey);

    IEntityDeathRegistry& _deathRegistry;
    ISessionController& _sessionController;
    ILanguageManager& _localizationManager;
    // A command and not a property, so that two equal lines in a row, as when one player kills
    // another twice, both reach the view.
    Rx::ReactiveCommand<std::string> _messageProp;
    // Names and message carry their own colour tags, so the foreground is left with just the
    // spaces between them.
    Rx::ReactiveProperty<Engine::Color> _foregroundProp{Engine::Color::White()}, _backgroundProp{BackgroundColor};
    Rx::ReactiveProperty<Engine::Vector2> _sizeDeltaProp{SizeDelta};
    // The handler is bound to this presenter, so the subscription must not outlast it.
    Engine::Subscription _listening;
};

}
