// The player's badge in the menu, and the profile screen that it opens.
#pragma once

#include "game/ui/screen.h"

namespace GameCore::DataContexts {
class IUserDataContext;
}
namespace GameCore::Backend::Analytics::EventsInterfaces {
class IGameAnalytics;
}
namespace GameLayer::AudioSystem {
class UiAudioManager;
}

namespace GameLayer::UserInterface::Panels::Player {

using GameCore::Backend::Analytics::EventsInterfaces::IGameAnalytics;
using GameCore::DataContexts::IUserDataContext;

// Empty before the account has loaded.
std::string NicknameOf(const IUserDataContext& user);

// The experience within the level, as two texts and a bar.
class ExperienceBar {
public:
    // The keys are fixed here, so each view with an experience bar uses the same names. It is
    // bound once in OnInit, and Show then only writes values.
    void Bind(BindContext& context);
    void Show(const IUserDataContext& user);

private:
    // The texts start at "0" so that the view has something to show before the first call of Show.
    Rx::ReactiveProperty<std::string> _playerCurrentExperience{"0"}, _playerTargetExperience{"0"};
    Rx::ReactiveProperty<float> _playerExperiencePercentage, _playerExperiencePercentMax, _playerExperiencePercentMin;
};

// It follows the player's data while it is hidden too.
class PlayerPresenterBase : public PresenterBase {
protected:
    // Protected, because the base has no view of its own and serves only through the two badges
    // below.
    explicit PlayerPresenterBase(IUserDataContext& userCtx) : _userCtx(userCtx) {}

    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    // The counterpart of OnInit. OnHide is not overridden, and that is what keeps a hidden badge
    // up to date.
    void OnClose() override { _subscriptions.Clear(); }

private:
    void OnPlayerInfoComplete();
    // Takes the name from the event itself, so it does not matter whether the account data has
    // been updated yet.
    void OnUpdateNicknameComplete(const std::string& nickname) { _playerName.SetValue(nickname); }

    IUserDataContext& _userCtx;
    Rx::ReactiveProperty<std::string> _playerName, _currentPlayerLevel, _nextPlayerLevel;
    ExperienceBar _experience;
    Rx::CompositeDisposable _subscriptions;
};

// The badge for screens on which it only informs: it has the same data but no click.
class SimplePlayerPresenter final : public PlayerPresenterBase {
public:
    explicit SimplePlayerPresenter(IUserDataContext& userCtx) : PlayerPresenterBase(userCtx) {}
    std::string ViewKey() const override { return "simple_player_view"; }
};

// The badge that opens the profile. Its overrides extend those of the base and have to call them,
// or the texts would not be bound or filled and the subscriptions would not end.
class InteractionPlayerPresenter final : public PlayerPresenterBase {
public:
    InteractionPlayerPresenter(IUserDataContext& userCtx, AudioSystem::UiAudioManager& audioManager,
                               IBlurBackSimpleController& blurBackController)
        : PlayerPresenterBase(userCtx), _audioManager(audioManager), _blurBackController(blurBackController) {}

    std::string ViewKey() const override { return "interaction_player_view"; }

private:
    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    void OnClose() override;
    void OnPlayerInfoClick();

    AudioSystem::UiAudioManager& _audioManager;
    // Shown on a click before the profile opens, and hidden when the badge is next shown or
    // closed.
    IBlurBackSimpleController& _blurBackController;
};

// Unlike the badge, it listens only while it is shown. It can lie hidden under the nickname or
// friends screen, and catches up in OnShow when the player returns.
class PlayerInfoPresenter final : public PresenterBase {
public:
    PlayerInfoPresenter(IUserDataContext& userCtx, AudioSystem::UiAudioManager& audioManager, IGameAnalytics& analytics,
                        IBlurBackSimpleController& blurBackController)
        : _userCtx(userCtx),
          _audioManager(audioManager),
          _analytics(analytics),
          _blurBackController(blurBackController) {}

    std::string ViewKey() const override { return "player_info_view"; }

private:
    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    void OnHide(Engine::Callback<> onHidden) override;
    void OnClose() override;

    void PlayerInfoUpdated();
    void StatisticsUpdated();
    // Covers a change that arrives while the profile is visible. One made on the nickname screen
    // finds this one hidden and unsubscribed, and the next OnShow picks it up.
    void OnNicknameChanged(const std::string& name) { _nameProperty.SetValue(name); }
    void OnEditNickname() { GiveWayTo("nickname_view"); }
    void OnFriendsBoard() { GiveWayTo("friends_view"); }
    void OnCloseClicked();
    // Hides this screen before it opens the other, and does nothing if the hide is refused.
    void GiveWayTo(const std::string& routeKey);

    IUserDataContext& _userCtx;
    AudioSystem::UiAudioManager& _audioManager;
    IGameAnalytics& _analytics;
    IBlurBackSimpleController& _blurBackController;
    // The figures start at "0", while the name stays empty until the first showing.
    Rx::ReactiveProperty<std::string> _nameProperty, _levelProperty{"0"};
    Rx::ReactiveProperty<std::string> _playedGamesProperty{"0"}, _winsProperty{"0"}, _losesProperty{"0"},
        _kdProperty{"0"};
    ExperienceBar _experience;
    // Holds handlers only between OnShow and OnHide or OnClose.
    Rx::CompositeDisposable _subscriptions;
};

}
