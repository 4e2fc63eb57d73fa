// The previous match as its result screen recorded it: the player's figures, the teams' scores and a table of everyone.
// The record is kept in memory only, so there is none after a restart.
#pragma once

#include "game/data/account/user_data_context.h"
#include "game/gameplay/modes/configs/game_mode_info.h"
#include "game/network/session/game_statistics_data.h"
#include "game/network/session/session_data_context.h"
#include "game/presentation/audio/ui_audio_manager.h"
#include "game/settings/local/language_manager.h"
#include "game/ui/hud/scores/statistics_infos.h"
#include "game/ui/screen.h"
#include "platform/render/sprite.h"

namespace GameLayer::UserInterface::Panels::LastGameResult {

// Presenter of the last-match screen. It keeps no copy of the record: OnShow fetches one and
// passes it by reference to the methods that fill the screen, so what stays between calls is just
// what the properties hold.
class LastGamePresenter final : public PresenterBase {
public:
    using IGameSessionDataContext = GameCore::Network::Sessions::Interfaces::IGameSessionDataContext;

    // Localisation keys, not texts. They have to be public because the Columns table in the source
    // file lies outside the class and reads them.
    static constexpr const char* NamesPath = "GAME/NAMES_TITLE_PATH";
    // The blank in these three is part of the key.
    static constexpr const char* KillsPath = "GAME/KDA_STATISTICS _KILLS";
    static constexpr const char* DeathsPath = "GAME/KDA_STATISTICS _DEATHS";
    static constexpr const char* AssistsPath = "GAME/KDA_STATISTICS _ASSISTS";
    static constexpr const char* ScorePath = "GAME/SCORE_TITLE_PATH";
    static constexpr const char* PrimaryPath = "GAME/PRIMARY_TITLE_PATH";
    static constexpr const char* SecondaryPath = "GAME/SECONDARY_TITLE_PATH";
    static constexpr const char* AvatarPath = "GAME/AVATAR_TITLE_PATH";
    static constexpr const char* GameTimePath = "GAME/GAME_OVER_TIME_NAME";
    static constexpr const char* PlayerTitlePath = "GAME/GAME_OVER_PLAYER_PATH";
    static constexpr const char* PlayersTitlePath = "GAME/GAME_OVER_PLAYERS_PATH";
    // Shown as it is, without a lookup, when a column heading has no translation.
    static constexpr const char* ItemUnknownName = "Unknown";

    // The four services are kept as references, so they must outlive the presenter.
    LastGamePresenter(IGameSessionDataContext& sessionCtx, GameCore::DataContexts::IUserDataContext& userCtx,
                      GameCore::LanguageSystem::ILanguageManager& languageManager,
                      AudioSystem::UiAudioManager& audioManager)
        : _sessionCtx(sessionCtx), _userCtx(userCtx), _languageManager(languageManager), _audioManager(audioManager) {}

    std::string ViewKey() const override { return "last_game_view"; }

private:
    using Record = GameCore::Network::Sessions::GameStatisticsData;

    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    // Empties both tables through the clear commands; the properties keep their values until the
    // next record replaces them.
    void OnHide(Engine::Callback<> onHidden) override;
    void OnBackClick();

    void ShowHeader(const Record& record);
    void ShowTeams(const Record& record);
    // Sends title and body as whole tables; a single cell cannot be updated through it.
    void RefreshStatistics(const Record& lastGameStatistics);
    // The player's own team first, and each team by place.
    std::vector<GameHud::UserStatisticsInfo> Rows(const Record& record) const;
    std::string GetLocalizedValue(std::string_view path) const;
    std::string GetResultTitleValue(const GameCore::SessionModes::GameModeInfo& gameModeInfo,
                                    ::Common::GameResultState resultState) const;
    GameHud::CollectionLayoutCell GetTitleCell(std::string_view path, Engine::Color color, Engine::Vector2 size,
                                               Engine::Color lineColor) const;

    IGameSessionDataContext& _sessionCtx;
    GameCore::DataContexts::IUserDataContext& _userCtx;
    GameCore::LanguageSystem::ILanguageManager& _languageManager;
    AudioSystem::UiAudioManager& _audioManager;

    // Replaces the team's colour on the player's own row.
    const Engine::Color _yellowAlpha{1, 0.75f, 0.25f, 0.3f};
    const Engine::Color _titleColor{0.2f, 0.7f, 0.75f, 0.3f};
    const Engine::Color _defaultLineColor{0.85f, 0.85f, 0.85f, 0.4f};
    // The light and dark shades alternate by column, starting with dark.
    const Engine::Color _defaultLightColor{0.5f, 0.5f, 0.5f, 0.25f};
    const Engine::Color _defaultDarkColor{0, 0, 0, 0.25f};

    // Commands carry the table as a one-off message, while the properties hold state. The
    // presenter therefore has no table to read back, and has to fill and clear it in step with
    // showing and hiding.
    Rx::ReactiveCommand<GameHud::CollectionLayoutData> _fillTitleCommand, _fillBodyCommand;
    Rx::ReactiveCommand<> _clearTitleCommand, _clearBodyCommand;
    Rx::ReactiveProperty<std::string> _playerNameProp, _playerMessageProp, _gameModeNameProp, _gameModeTimeNameProp;
    Rx::ReactiveProperty<std::string> _playerScoreTitleProp, _playersScoreTitleProp;
    Rx::ReactiveProperty<std::string> _killsProp, _deathsProp, _assistsProp, _scoreProp;
    Rx::ReactiveProperty<std::string> _firstTeamValueProp, _secondTeamValueProp;
    Rx::ReactiveProperty<Engine::Ref<Engine::Sprite>> _playerIconProp, _gameModeIconProp;
    // Bound as a TimeSpan through TextData, so the presenter does no formatting of the time
    // itself.
    Rx::ReactiveProperty<Engine::TimeSpan> _gameModeTimeProp;
    // _teamsResultActivationProp is true only for a record with exactly two teams;
    // _backHomeInteractionProp turns true on the first showing and nothing here sets it back.
    Rx::ReactiveProperty<bool> _backHomeInteractionProp, _teamsResultActivationProp;
    Rx::ReactiveProperty<Engine::Color> _firstTeamColorProp, _secondTeamColorProp;
};

}
