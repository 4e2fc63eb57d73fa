// The list of friends and requests. The friends data context does all the bookkeeping; the screen shows its list and
// passes the player's answers on.
#pragma once

#include "game/backend/services/analytics/game_analytics.h"
#include "game/data/social/friends_data_context.h"
#include "game/presentation/audio/ui_audio_manager.h"
#include "game/ui/screen.h"

namespace GameLayer::UserInterface::Panels::Friends {

using GameCore::Backend::Analytics::EventsInterfaces::IGameAnalytics;
using GameCore::Backend::Friends::FriendFailedStatus;
using GameCore::Backend::Friends::FriendInfoData;
using GameCore::DataContexts::IFriendsDataContext;

// One row. Each of its callbacks gets the row's id, and fires at most once.
class FriendDataContext final : public Engine::Tracked, public IDataContext {
public:
    using RowCallback = Engine::Callback<const std::string&>;

    // Fills the properties from the data at once, so a row is complete before it is bound.
    FriendDataContext(const FriendInfoData& data, RowCallback removeCallBack, RowCallback approveCallBack);

    // The reference sees later changes, as UpdateData overwrites the same object. The presenter
    // finds a row by the id in it.
    const FriendInfoData& Data() const { return _data; }
    void UpdateData(const FriendInfoData& data);
    void Bind(BindContext& context) override;

private:
    void FillContext();
    void ApproveButtonInteract(bool isOn);
    void RemoveButtonInteract(bool isOn);
    void OnApproveClicked();
    void OnRemoveClicked();
    // Const for the row's own members, yet it empties the callback it is given, which comes in by
    // non-const reference.
    void FireOnce(RowCallback& callback) const;

    // Shared by the approve and remove buttons; the flag that makes a button clickable also picks
    // its colour.
    const Engine::Color _activeColor{0.811f, 0.303f, 0.118f, 1};
    const Engine::Color _inactiveColor{0.6f, 0.6f, 0.6f, 1};
    FriendInfoData _data;
    // Either one is empty once it has fired. They are independent: approving a friend leaves the
    // remove callback ready for a later click.
    RowCallback _removeCallBack, _approveCallBack;
    Rx::ReactiveProperty<std::string> _nameReactiveProperty, _statusReactiveProperty;
    Rx::ReactiveProperty<bool> _approveInteractiveProperty, _removeInteractiveProperty;
    Rx::ReactiveProperty<Engine::Color> _approveColorProperty, _removeColorProperty;
};

// Holds everything the two friends screens have in common. A derived class decides only what the
// back button does, since that depends on how the screen was opened.
class FriendsPresenterBase : public PresenterBase {
public:
    // Given to the data context on show, and replaced by 0 on hide.
    static constexpr float RefreshLimitTime = 20;

    FriendsPresenterBase(IFriendsDataContext& friendsCtx, IUiLoaderManager& loaderManager,
                         AudioSystem::UiAudioManager& audioManager, IGameAnalytics& analytics)
        : _audioManager(audioManager), _friendsCtx(friendsCtx), _loaderManager(loaderManager), _analytics(analytics) {}

    // Final, so both variants use the same view, and the same name goes to analytics.
    std::string ViewKey() const final { return "friends_view"; }

protected:
    virtual void OnBackClicked() = 0;

    AudioSystem::UiAudioManager& _audioManager;

private:
    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    void OnHide(Engine::Callback<> onHidden) override;
    // Clears the subscriptions here as well as in OnHide, so none of them can call into a closed
    // presenter. Clearing an empty set does no harm.
    void OnClose() override { _whileShown.Clear(); }

    void RefreshFriends(const IFriendsDataContext::FriendList& dataList);
    void OnApproveFriendClicked(const std::string& id);
    void OnRemoveFriendClicked(const std::string& id);
    void OnFriendFailed(FriendFailedStatus status);
    void OnRefreshFriendsClicked();
    void OnInviteFriendsClicked();
    void OnListArrived(const IFriendsDataContext::FriendList& list);
    void OnListFailed();
    void OnRowChanged(const FriendInfoData& data);

    IFriendsDataContext& _friendsCtx;
    IUiLoaderManager& _loaderManager;
    IGameAnalytics& _analytics;
    Rx::ReactiveCollection<std::shared_ptr<FriendDataContext>> _friendsCollection;
    // The subscriptions made in OnShow. It is cleared and not disposed of, so the next OnShow can
    // fill it again.
    Rx::CompositeDisposable _whileShown;
};

// Opened from the main menu.
class SimpleFriendsPresenter final : public FriendsPresenterBase {
public:
    using FriendsPresenterBase::FriendsPresenterBase;

private:
    void OnBackClicked() override;
};

// Opened from a screen that hid itself first, and has to be shown again.
class SubFriendsPresenter final : public FriendsPresenterBase {
public:
    using FriendsPresenterBase::FriendsPresenterBase;

private:
    void OnBackClicked() override;
};

}
