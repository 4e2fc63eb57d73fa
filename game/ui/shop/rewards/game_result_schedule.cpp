// The timeline of the post-match screen. Every value is fixed when its group is built, not when it plays.
#include "game/backend/services/analytics/game_analytics.h"
#include "game/data/account/user_data_context.h"
#include "game/ui/shop/rewards/menu_game_result_presenter.h"

namespace GameLayer::UserInterface::Panels::Rewards {

using Engine::Vector3;
using Tweens::Ease;

namespace {

const Vector3 NoSize(0), FullSize(1);
// How far a line of the breakdown rises as it fades in.
constexpr float ExpLineRise = 60;

// Adds one tween to the group for the given command. The timing lies in the settings of the single
// changes, so the info itself gets zeros.
template <class TInfo>
void Animate(TweenGroupRunner& group, Rx::ReactiveCommand<TInfo>& command,
             std::vector<typename TInfo::Change> changes) {
    group.ScheduleTween(TInfo(0, 0, std::move(changes)), command);
}

// A change from a value to the same value: the view shows it from the start of the tween and
// nothing moves.
template <class TInfo, class TValue>
void SetAtOnce(TweenGroupRunner& group, Rx::ReactiveCommand<TInfo>& command, TValue value) {
    Animate(group, command, {typename TInfo::Change(value, value)});
}

// Counts the first currency in the list and no other. An empty list gives 0.
int FirstAmount(const std::vector<GameCore::DataContexts::GameResult::CurrencyData>& currencies) {
    return currencies.empty() ? 0 : Engine::ToInteger(currencies.front().Amount);
}

int WholeMoney(const GameCore::DataContexts::GameResult::RewardsData& rewards) {
    return FirstAmount(rewards.SessionCurrency) + FirstAmount(rewards.LevelCurrency);
}

}

// The reference is to the runner itself, not to its slot in the list, so callers may go on using
// it. The order of the calls is the order of the groups, which makes it part of the timeline.
TweenGroupRunner& MenuGameResultPresenter::AddGroup() {
    return *_tweenGroups.emplace_back(
        TweenGroupRunner::Create(_executeRewardsCommand, {this, &MenuGameResultPresenter::OnCompleteTween}));
}

void MenuGameResultPresenter::ExecuteSimple() {
    // The bar starts from the user's present level and experience, and the match's experience is
    // poured on top. These must therefore be the figures from before the match, or it would be
    // counted twice.
    CreateDefaultGroup(_user.Level(), _user.GetExistedExp(), _user.GetTargetExp());
    const int experience = AddBreakdownGroups();
    // Session money only. What the gained levels pay is added by AddLevelGroups, level by level.
    const int money = FirstAmount(_simpleLastGameData->Rewards.SessionCurrency);
    AddMoneyGroup(money);
    // Needs the total that AddBreakdownGroups returned, so the breakdown has to be built before
    // this and before the level groups.
    _hasExpProgress = experience > 0;
    AddLevelGroups(static_cast<float>(experience), money);
}

// Builds the opening group, which puts the animated parts at their starting values, whatever an
// earlier run has left in the view.
void MenuGameResultPresenter::CreateDefaultGroup(int currentLvl, float currentExistedExp, float currentTargetExp) {
    TweenGroupRunner& group = AddGroup();
    ScheduleLevel(group, currentLvl, currentExistedExp, currentTargetExp);
    for (ExpLine& line : _expLines) {
        SetAtOnce(group, line.Num, 0);
        SetAtOnce(group, line.Alpha, 0.0f);
        // A line waits 60 below its final place: with a Y of 100 it starts at 40 and later rises
        // to 100.
        SetAtOnce(group, line.Pos, Vector3(0, line.Y - ExpLineRise, 0));
    }
    for (auto* number : {&_fullScoreNumCommand, &_moneyNumCommand, &_lvlUpNumCommand, &_lvlUpMoneyNumCommand})
        SetAtOnce(group, *number, 0);
    for (auto* alpha : {&_moneyAlphaCommand, &_lvlUpAlphaCommand, &_xTwoAlphaCommand}) SetAtOnce(group, *alpha, 0.0f);
    for (auto* scale : {&_moneyScaleCommand, &_lvlUpScaleCommand, &_xTwoScaleCommand}) SetAtOnce(group, *scale, NoSize);
    // The breakdown and the button for doubling start visible, unlike the parts set above. The
    // breakdown fades once its lines have been counted.
    SetAtOnce(group, _splitScoreAlphaCommand, 1.0f);
    SetAtOnce(group, _xTwoButtonAlphaCommand, 1.0f);
    SetAtOnce(group, _xTwoButtonScaleCommand, FullSize);
}

// Returns the experience of all the lines.
int MenuGameResultPresenter::AddBreakdownGroups() {
    constexpr TweenSettingsData arrival(0.35f, Ease::OutCubic, 0.1f);
    int total = 0;
    for (ExpLine& line : _expLines) {
        // An experience source that is not listed counts as 0 but still gets its group, so the
        // line appears with a 0.
        const int* listed = _simpleLastGameData->Rewards.Experience.ExpDetailed.Find(line.ExpKey);
        const int earned = listed ? *listed : 0;
        TweenGroupRunner& group = AddGroup();
        SetAtOnce(group, line.Num, earned);
        Animate(group, line.Alpha, {{0, 1, arrival}});
        Animate(group, line.Pos, {{{0, line.Y - ExpLineRise, 0}, {0, line.Y, 0}, arrival}});
        // The full score climbs from the sum so far to the sum with this line. Lines of 100, 50
        // and 0 give 0 to 100, 100 to 150 and 150 to 150.
        Animate(group, _fullScoreNumCommand, {{total, total + earned, {0.3f, Ease::InCubic, 0.5f}}});
        total += earned;
    }
    // A group of its own, added after the lines, so the breakdown is not faded along with the last
    // of them.
    Animate(AddGroup(), _splitScoreAlphaCommand, {{1, 0, {0.3f, Ease::OutCubic}}});
    return total;
}

// Brings in the money counter and runs it from 0 to the session money. Level-up groups carry on
// from that figure.
void MenuGameResultPresenter::AddMoneyGroup(int money) {
    TweenGroupRunner& group = AddGroup();
    Animate(group, _moneyNumCommand, {{0, money, {0.5f, Ease::InCubic}}});
    Animate(group, _moneyAlphaCommand, {{0, 1, {0.3f, Ease::OutCubic}}});
    Animate(group, _moneyScaleCommand, {{NoSize, FullSize, {0.3f, Ease::OutCubic}}});
}

// Pours the experience into the bar, level after level. A bar that is full already counts as a level gained.
void MenuGameResultPresenter::AddLevelGroups(float experience, int money) {
    // Local copies take part in the reckoning below; the user's own data stay as they are.
    int level = _user.Level();
    float start = _user.GetExistedExp();
    float end = _user.GetTargetExp();
    // A target of 0 ends the loop. Otherwise the room would be 0, no experience would be used up
    // and levels would be gained for as long as the target stayed 0.
    while (experience > 0 && end > 0) {
        const float room = end - start;
        // With 80 of 100 and 150 earned, the room is 20: the bar runs from 80 to 100 and 130 is
        // left. If the next target is 120, it runs from 0 to 120 and 10 is left. With a target of
        // 200 after that, it stops at 10.
        const float reached = experience < room ? start + experience : end;
        // A bar that is already full has no way to go, so it gets no group, but the level-up below
        // still follows. With 110 of 100 the room is -10, and subtracting it carries the surplus
        // of 10 into the next level.
        if (reached > start) ScheduleBar(AddGroup(), {start, reached, end, {0.5f, Ease::InSine}});
        // The experience ran out before the bar was full. An exact fit does not return here: it
        // gains the level, and the loop then ends with nothing left.
        if (reached < end) return;

        ++level;
        // Reported while the timeline is being built, not when the badge appears, and left out in
        // the forced flow.
        if (!_isForceFlow) _analytics.LevelUp(level);
        const int levelMoney = Engine::ToInteger(_user.GetTargetMoneyForLevel(level));
        // Takes the money from before this level, so the sum is raised only afterwards. With 50 in
        // hand and 20 for the level the counter runs from 50 to 70, and the next level starts at
        // 70.
        AddLevelUpGroups(level, money, levelMoney);
        money += levelMoney;
        experience -= room;
        start = 0;
        end = _user.GetTargetExpForLevel(level);
    }
}

// Adds three groups in order: the badge with the new level and its money, the reset of the bar,
// and the counter that takes the money in.
void MenuGameResultPresenter::AddLevelUpGroups(int level, int moneyBefore, int levelMoney) {
    constexpr TweenSettingsData appear(0.4f, Ease::OutSine), vanish(0.4f, Ease::InCubic, 0.85f);
    TweenGroupRunner& badge = AddGroup();
    // The two changes share one tween, the second starting from the value where the first ended,
    // so the badge comes and goes within its group.
    Animate(badge, _lvlUpAlphaCommand, {{0, 1, appear}, {1, 0, vanish}});
    Animate(badge, _lvlUpScaleCommand, {{NoSize, FullSize, appear}, {FullSize, NoSize, vanish}});
    SetAtOnce(badge, _lvlUpNumCommand, level);
    Animate(badge, _lvlUpMoneyNumCommand, {{0, levelMoney, {0.5f, Ease::OutSine, 0.3f}}});

    // Empties the bar and gives it the new target, which is where the next round of AddLevelGroups
    // starts from.
    ScheduleLevel(AddGroup(), level, 0, _user.GetTargetExpForLevel(level));
    Animate(AddGroup(), _moneyNumCommand, {{moneyBefore, moneyBefore + levelMoney, {0.5f, Ease::OutSine, 0.1f, 0.1f}}});
}

// Shows a level and its successor and puts the bar at the given experience. Start and end of the
// bar are the same, so it jumps there instead of filling.
void MenuGameResultPresenter::ScheduleLevel(TweenGroupRunner& group, int level, float exp, float targetExp) {
    SetAtOnce(group, _currentLvlNumCommand, level);
    SetAtOnce(group, _nextLvlNumCommand, level + 1);
    ScheduleBar(group, {exp, exp, targetExp});
}

// The slider and its text get the same change, so the figure keeps pace with the bar.
void MenuGameResultPresenter::ScheduleBar(TweenGroupRunner& group, const SliderTweenData& change) {
    Animate(group, _lvlSliderValueCommand, {change});
    Animate(group, _lvlSliderTextCommand, {change});
}

void MenuGameResultPresenter::ExecuteDouble() {
    const Vector3 overshoot(1.2f, 1.2f, 0), squeezed(0.9f, 0.9f, 0), bounced(1.07f, 1.07f, 0);
    // Session and level money together, because the counter has already taken in the level-ups.
    // With 50 and 20 it starts from 70, not from 50.
    const int simple = WholeMoney(_simpleLastGameData->Rewards);
    // Read from the second result rather than reckoned as twice the first, so the counter ends on
    // the amounts given there.
    const int doubled = WholeMoney(_doubleLastGameData->Rewards);

    // Takes effect while the group is being built, ahead of the animations scheduled below.
    SetDoubleButtonState(DoubleRewardClaimedKey, false, true);
    TweenGroupRunner& group = AddGroup();
    Animate(group, _xTwoAlphaCommand, {{0, 1, {0.35f, Ease::InCubic}}});
    // Grows past its size to 1.2 and settles back to 1. The second change starts at the value
    // where the first one stops, so there is no jump between them.
    Animate(group, _xTwoScaleCommand,
            {{NoSize, overshoot, {0.35f, Ease::InCubic}}, {overshoot, FullSize, {0.15f, Ease::OutCubic}}});
    Animate(group, _moneyNumCommand, {{simple, doubled, {0.5f, Ease::OutSine, 0.52f}}});
    // The button dips to 0.9, springs to 1.07 and returns to 1. It begins and ends at the full
    // size that the opening group gave it.
    Animate(group, _xTwoButtonScaleCommand,
            {{FullSize, squeezed, {0.1f, Ease::InOutSine}},
             {squeezed, bounced, {0.1f, Ease::InOutSine, 0.05f}},
             {bounced, FullSize, {0.05f, Ease::InOutSine}}});
}

}
