// What the last match earned, played as a queue of tween groups. When they are over it claims the doubled reward, and
// plays one more group for that. Shown again, it jumps to the end. game_result_schedule.cpp builds the groups.
#pragma once

#include <array>
#include <deque>
#include <optional>

#include "game/data/last_game_data.h"
#include "game/ui/shop/rewards/reward_services.h"
#include "game/ui/shop/rewards/tween_group_runner.h"

namespace GameLayer::UserInterface::Panels::Rewards {

// Keeps the services by reference, so they have to outlive it. The game and the doubled game stay
// stored across hiding, while the session's events are followed only between OnShow and the next
// OnHide or OnClose.
class MenuGameResultPresenter final : public PresenterBase {
public:
    MenuGameResultPresenter(AudioSystem::BackgroundAudionManager& music, IGameSessionDataContext& session,
                            AudioSystem::UiAudioManager& audio, IInventoryMoneyDataContext& money,
                            IUiLoaderManager& loader, IGameAnalytics& analytics, IUserDataContext& user,
                            ILanguageManager& language, GameAssessment::IGameAssessmentManager& assessment)
        : _music(music),
          _session(session),
          _audio(audio),
          _money(money),
          _loader(loader),
          _analytics(analytics),
          _user(user),
          _language(language),
          _assessment(assessment) {}

    std::string ViewKey() const override { return "menu_game_result_view"; }

private:
    using LastGameData = GameCore::DataContexts::GameResult::LastGameData;
    using AlphaCommand = Rx::ReactiveCommand<AlphaChangeInfo>;
    using NumberCommand = Rx::ReactiveCommand<NumberChangeInfo>;
    using VectorCommand = Rx::ReactiveCommand<VectorChangeInfo>;

    static constexpr const char* BaseExpKey = "ExpBase";
    static constexpr const char* KillsExpKey = "ExpByKills";
    static constexpr const char* AssistsExpKey = "ExpByAssists";
    static constexpr const char* ObjectiveExpKey = "ExpByObjective";
    // Claimed is shown once the doubled game is stored, waiting while the request is out, and not
    // available when there is no experience progress or the session rejects or fails the result.
    static constexpr const char* DoubleRewardClaimedKey = "MENU/DOUBLE_CLAIMED";
    static constexpr const char* DoubleRewardWaitingAdKey = "MENU/WAITING_AD_KEY";
    static constexpr const char* DoubleRewardNotAvailableKey = "MENU/DOUBLE_NOT_AVAILABLE";

    // One line of the experience breakdown.
    struct ExpLine {
        // Joined with Pos, Alpha and Num to make the names of the line's three bindings, so it has
        // to be unique among the lines.
        std::string BindPrefix;
        const char* ExpKey;
        float Y;  // where it comes to rest
        VectorCommand Pos{};
        AlphaCommand Alpha{};
        NumberCommand Num{};
    };

    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    void OnHide(Engine::Callback<> onHidden) override;
    void OnClose() override;

    void BindAnimations();
    void BeginFirstShowing();
    void RunHead(bool isForce);
    void OnCompleteTween();
    void OnAnimationOver();
    void OnGameResultApproved();
    void OnGameResultRejected();
    // A failure ends like a refusal: the exits open, the button goes grey and the loader is
    // hidden.
    void OnGameResultFailed() { OnGameResultRejected(); }
    // Runs at normal pace even when the screen was shown again, so an approval that arrives then
    // is still animated.
    void OnShowDouble() { RunHead(false); }
    // Forces the playing group only. In a first showing the next group starts at normal pace, so
    // with three groups left it takes three clicks to reach the end.
    void OnSkipClick() { RunHead(true); }
    void OnGameStatsClick();
    void OnBackClick();
    void ShowExits();
    void SetDoubleButtonState(const std::string& locKey, bool interactableState, bool isColored);

    // Called only with _simpleLastGameData set; OnShow returns earlier without it.
    void ExecuteSimple();
    // Called only when both stored games are set. It has to come before RunHead, which does
    // nothing on an empty queue.
    void ExecuteDouble();
    TweenGroupRunner& AddGroup();
    void CreateDefaultGroup(int currentLvl, float currentExistedExp, float currentTargetExp);
    int AddBreakdownGroups();
    void AddMoneyGroup(int money);
    void AddLevelGroups(float experience, int money);
    void AddLevelUpGroups(int level, int moneyBefore, int levelMoney);
    void ScheduleLevel(TweenGroupRunner& group, int level, float exp, float targetExp);
    void ScheduleBar(TweenGroupRunner& group, const SliderTweenData& change);

    AudioSystem::BackgroundAudionManager& _music;
    IGameSessionDataContext& _session;
    AudioSystem::UiAudioManager& _audio;
    IInventoryMoneyDataContext& _money;
    IUiLoaderManager& _loader;
    IGameAnalytics& _analytics;
    IUserDataContext& _user;
    ILanguageManager& _language;
    GameAssessment::IGameAssessmentManager& _assessment;

    // Carries the isForce flag of a run. Runners and their schedule entries refer to commands
    // without owning them, so no queued group may outlive this presenter.
    Rx::ReactiveCommand<bool> _executeRewardsCommand;
    Rx::ReactiveCommand<SliderValueChangeInfo> _lvlSliderValueCommand;
    Rx::ReactiveCommand<SliderTextChangeInfo> _lvlSliderTextCommand;
    NumberCommand _currentLvlNumCommand, _nextLvlNumCommand, _fullScoreNumCommand, _moneyNumCommand, _lvlUpNumCommand,
        _lvlUpMoneyNumCommand;
    AlphaCommand _splitScoreAlphaCommand, _moneyAlphaCommand, _lvlUpAlphaCommand, _xTwoAlphaCommand,
        _xTwoButtonAlphaCommand;
    VectorCommand _moneyScaleCommand, _lvlUpScaleCommand, _xTwoScaleCommand, _xTwoButtonScaleCommand;
    // The resting heights are 60 apart, from -40 down to -220, so a fifth line would follow at
    // -280. The array also keeps the commands at fixed addresses, which schedule entries rely on.
    std::array<ExpLine, 4> _expLines{{{"BaseExp", BaseExpKey, -40},
                                      {"ObjExp", ObjectiveExpKey, -100},
                                      {"KillsExp", KillsExpKey, -160},
                                      {"AssistsExp", AssistsExpKey, -220}}};

    Rx::ReactiveProperty<std::string> _doubleRewardTextProp;
    // Fully transparent until SetDoubleButtonState gives it a colour for the first time.
    Rx::ReactiveProperty<Engine::Color> _doubleButtonColor{Engine::Color(0, 0, 0, 0)};
    Rx::ReactiveProperty<bool> _doubleRewardButtonInteractable, _doubleRewActivationProp, _gameStatsActivationProp,
        _backActivationProp, _skipActivationProp;

    // The doubled game is stored only when the simple one exists. Having the simple one is also
    // what makes the next showing a forced one.
    std::optional<LastGameData> _simpleLastGameData, _doubleLastGameData;
    // The head is playing.
    std::deque<std::shared_ptr<TweenGroupRunner>> _tweenGroups;
    // The screen has been shown before.
    bool _isForceFlow = false;
    // While this is false, OnAnimationOver requests no doubling.
    bool _hasExpProgress = false;
    // Emptied on hide and on close. OnShow adds its three subscriptions each time, so leftovers
    // would handle one answer twice.
    Rx::CompositeDisposable _resultEvents;
};

}
