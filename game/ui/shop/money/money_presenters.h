// The currency counter over the menu's screens. A change is first announced as a difference, and counted afterwards.
#pragma once

#include <optional>

#include "game/ui/routes/tweens/tween_data.h"
#include "game/ui/screen.h"

namespace GameCore::DataContexts::Store {
class IInventoryMoneyDataContext;
}
namespace GameLayer::AudioSystem {
class UiAudioManager;
}

namespace GameLayer::UserInterface::Panels::Money {

using GameCore::DataContexts::Store::IInventoryMoneyDataContext;

class MoneyPresenterBase : public PresenterBase {
public:
    std::string ViewKey() const override { return "interaction_money_view"; }

protected:
    explicit MoneyPresenterBase(IInventoryMoneyDataContext& moneyCtx);
    void OnInit() override;

private:
    using NumberChangeInfo = Framework::TweenAnimation::Data::NumberChangeInfo;
    using VectorChangeInfo = Framework::TweenAnimation::Data::VectorChangeInfo;
    using TweenSettingsData = Framework::TweenAnimation::Data::TweenSettingsData;
    // The previous amount and the new one.
    using Change = std::pair<int, int>;

    void OnShow(Engine::Callback<> onShowed) override;
    void OnHide(Engine::Callback<> onHidden) override;
    void OnClose() override;

    void MoneyUpdate(int amount);
    void OnTweenComplete();
    void CountPending(const TweenSettingsData& settings);
    static void SetDiffMessage(Rx::ReactiveProperty<std::string>& prop, std::int64_t value);

    IInventoryMoneyDataContext& _moneyCtx;
    Rx::ReactiveCommand<NumberChangeInfo> _moneyAnim;
    Rx::ReactiveCommand<VectorChangeInfo> _notifyAnim, _batteryScaleAnim;
    // Announced, but not counted yet. There is never a second: a new change settles the one before it.
    std::optional<Change> _moneyChanged;
    int _actualMoney = 0;
    Rx::ReactiveProperty<std::string> _notifyMessage;
    const VectorChangeInfo _notifyPositionChangeInfo, _batteryScaleChangeInfo;
};

class SimpleMoneyPresenter final : public MoneyPresenterBase {
public:
    explicit SimpleMoneyPresenter(IInventoryMoneyDataContext& moneyCtx) : MoneyPresenterBase(moneyCtx) {}
    std::string ViewKey() const override { return "simple_money_view"; }
};

// A click opens the premium store, which has to be a child of its route.
class InteractionMoneyPresenter final : public MoneyPresenterBase {
public:
    InteractionMoneyPresenter(IUiDoorManager& door, IInventoryMoneyDataContext& moneyCtx,
                              AudioSystem::UiAudioManager& audio)
        : MoneyPresenterBase(moneyCtx), _door(door), _audio(audio) {}

private:
    void OnInit() override;
    void OnOutsidePlayMoneyClicked();
    void OnShowedLoader();

    IUiDoorManager& _door;
    AudioSystem::UiAudioManager& _audio;
};

}
