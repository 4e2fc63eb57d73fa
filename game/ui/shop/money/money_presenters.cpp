/*
 * Announces a change of the currency amount and then runs the counter to the new amount.
 * MoneyUpdate stores the change as pending, shows the difference and starts the two announcing
 * animations; the view answers with TweenComplete, and only then is the pending change counted.
 * Updates are heard only between show and hide or close, so each showing starts by reading the
 * amount afresh. The interactive variant adds a click that leads through the door to the premium
 * store.
 */
#include "game/ui/shop/money/money_presenters.h"

#include "game/data/store/inventory_money_data_context.h"
#include "game/presentation/audio/ui_audio_manager.h"
#include "platform/localisation/localisation.h"

namespace GameLayer::UserInterface::Panels::Money {

namespace {

using Engine::Vector3;
using Framework::TweenAnimation::Data::TweenSettingsData;

constexpr TweenSettingsData NumberTweenSettings(0.3f, Tweens::Ease::InOutSine);
constexpr TweenSettingsData BatteryTweenSettings(0.15f, Tweens::Ease::InOutSine);
constexpr TweenSettingsData BatterySettleSettings(0.05f, Tweens::Ease::InOutSine);
constexpr float AnnounceDelay = 0.6f;
constexpr float AnnounceTime = 1;
const Vector3 OffsetNotify(0, -50, 0);
const Vector3 BatteryScaleTarget1(1.1f);
const Vector3 BatteryScaleTarget2(0.9f);
constexpr const char* BetterColorCode = "#00ff00";
constexpr const char* WorseColorCode = "#ff0000";

}

// Both paths end where they begin, so they can be replayed without drift: the message goes out by
// the offset and back, and the battery scales 1, 1.1, 0.9, 1.
MoneyPresenterBase::MoneyPresenterBase(IInventoryMoneyDataContext& moneyCtx)
    : _moneyCtx(moneyCtx),
      _notifyPositionChangeInfo(
          AnnounceDelay, AnnounceTime,
          {{Vector3(0), OffsetNotify, NumberTweenSettings}, {OffsetNotify, Vector3(0), NumberTweenSettings}}),
      _batteryScaleChangeInfo(AnnounceDelay, 0,
                              {{Vector3(1), BatteryScaleTarget1, BatteryTweenSettings},
                               {BatteryScaleTarget1, BatteryScaleTarget2, BatteryTweenSettings},
                               {BatteryScaleTarget2, Vector3(1), BatterySettleSettings}}) {}

void MoneyPresenterBase::OnInit() {
    Context().TextData("NotifyMessage", _notifyMessage);
    Context().Trigger("MoneyStart", _moneyAnim);
    Context().Trigger("BatteryScaleAct", _batteryScaleAnim);
    Context().Trigger("TweenAct", _notifyAnim);
    Context().Signal("TweenComplete", this, &MoneyPresenterBase::OnTweenComplete);
}

void MoneyPresenterBase::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(std::move(onShowed));
    // The amount may have changed while nobody listened. Counting from it to itself puts the
    // number in place without announcing a difference.
    _actualMoney = _moneyCtx.Money();
    // This replaces a change left over from the last showing, which would count to an amount that is out of date.
    _moneyChanged = {_actualMoney, _actualMoney};
    CountPending(TweenSettingsData::Default);
    _moneyCtx.MoneyUpdated.Add(this, &MoneyPresenterBase::MoneyUpdate);
}

void MoneyPresenterBase::OnHide(Engine::Callback<> onHidden) {
    PresenterBase::OnHide(std::move(onHidden));
    _moneyCtx.MoneyUpdated.RemoveAll(this);
}

void MoneyPresenterBase::OnClose() { _moneyCtx.MoneyUpdated.RemoveAll(this); }

void MoneyPresenterBase::MoneyUpdate(int amount) {
    // A repeated amount would otherwise be announced as "+ 0".
    if (amount == _actualMoney) return;
    const int previous = std::exchange(_actualMoney, amount);
    // Must come before the new change is stored, which would overwrite the pending one. From 100,
    // an update to 150 announces "+ 50" and leaves 100 to 150 pending. If 120 arrives before the
    // announcement is over, 100 to 150 is counted now, "- 30" is announced and 150 to 120 waits.
    CountPending(TweenSettingsData::Default);
    _moneyChanged = {previous, amount};
    // Widened first, because the difference of two ints may not fit in an int.
    SetDiffMessage(_notifyMessage, std::int64_t{amount} - previous);
    _notifyAnim.Execute(_notifyPositionChangeInfo);
    _batteryScaleAnim.Execute(_batteryScaleChangeInfo);
}

void MoneyPresenterBase::OnTweenComplete() { CountPending(NumberTweenSettings); }

void MoneyPresenterBase::CountPending(const TweenSettingsData& settings) {
    // Taking the change empties the field, so it is counted once, and a completion signal with
    // nothing pending does nothing.
    const std::optional<Change> change = std::exchange(_moneyChanged, {});
    if (change) _moneyAnim.Execute(NumberChangeInfo(0, 0, {{change->first, change->second, settings}}));
}

void MoneyPresenterBase::SetDiffMessage(Rx::ReactiveProperty<std::string>& prop, std::int64_t value) {
    // The sign is part of the text, so a negative value is negated before it is printed: -30
    // becomes "- 30".
    prop.SetValue(value < 0 ? Localisation::Format("<color={0}>- {1}</color>", WorseColorCode, -value)
                            : Localisation::Format("<color={0}>+ {1}</color>", BetterColorCode, value));
}

void InteractionMoneyPresenter::OnInit() {
    MoneyPresenterBase::OnInit();
    Context().Signal("OutsidePlayMoneyClick", this, &InteractionMoneyPresenter::OnOutsidePlayMoneyClicked);
}

void InteractionMoneyPresenter::OnOutsidePlayMoneyClicked() {
    _audio.SimpleClick();
    // The route changes only in the callback, once the door reports that it is shown.
    _door.Show({this, &InteractionMoneyPresenter::OnShowedLoader});
}

void InteractionMoneyPresenter::OnShowedLoader() {
    // The callback comes later than the click, and the route may be gone by then.
    if (Route()) Route()->RouteTo("premium_currency_store_view", true);
}

}
