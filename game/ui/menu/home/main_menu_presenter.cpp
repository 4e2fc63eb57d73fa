/*
 * Keeps the main menu in step with the services while it is shown: OnInit binds the view, OnShow
 * subscribes and refreshes, and Clear drops the subscriptions on hide or close. Reaching the
 * backdrop hides the door and puts the equipped avatar and ship on their stands. The mission list
 * is rebuilt on each show, and _selectedMissionKey carries the choice from SelectMission to
 * OnPlayClick, which asks the lobby for a room. Taps for other screens go through Open, which can
 * raise a blind before it routes. Results, friends and rewards arrive as events that set bound
 * properties or open a screen.
 */
#include "game/ui/menu/home/main_menu_presenter.h"

#include <algorithm>

#include "game/core/logging/debug_log.h"
#include "game/data/last_game_data.h"
#include "game/network/session/game_statistics_data.h"
#include "platform/base/preferences.h"
#include "platform/base/text.h"
#include "platform/render/sprite.h"
#include "platform/window/browser.h"

namespace GameLayer::UserInterface::Panels {

using namespace GameCore::PreviewSystem;
using GameCore::Logging::DebugLog;
using GameCore::Logging::LogCtg;
using SceneComposition::CompositionState;
using SceneComposition::CompositionTrigger;
using SoundType = AudioSystem::BackgroundAudionManager::SoundType;

// The resources context is needed only here, to fetch the mode data. The preview services, item
// and colour contexts go into the two areas, which differ in their type and in the state of the
// bottom holder.
MainMenuPresenter::MainMenuPresenter(
    PreviewArea::PreviewConfig previewConfig, AudioSystem::UiAudioManager& audio, IUiLoaderManager& loader,
    IUiDoorManager& door, GameCore::Network::Interfaces::INetworkLobby& lobby, IMsgBoxManager& msgBoxes,
    IGameSessionDataContext& gameSession, GameCore::DataContexts::ResourceManagement::IResourcesDataContext& resources,
    SceneComposition::ICompositionManager& compositionManager, IPreviewManager& previewManager,
    GameCore::DataContexts::Items::IItemsDataContext& items, GameCore::DataContexts::Items::IColoredDataContext& colors,
    GameCore::DataContexts::Store::IAvatarInventoryOperationDataContext& avatarCache,
    GameCore::DataContexts::Store::IShipInventoryOperationDataContext& shipCache,
    GameCore::DataContexts::IFriendsDataContext& friends, IGameAnalytics& analytics,
    GameCore::DataContexts::Rewards::IDailyRewardsDataContext& dailyRewards,
    AudioSystem::BackgroundAudionManager& music, IBlurBackSimpleController& simpleBlur,
    IBlurBackLongController& longBlur, ISessionModeRegistry& modeRegistry, AudioSystem::IAudioMixerProvider& mixer,
    GameCore::LanguageSystem::ILanguageManager& languageManager, GameCore::Ads::IAdsManager& ads,
    GameCore::DatabaseSystem::ISocialMediaLinkProvider& links)
    : _audio(audio),
      _loader(loader),
      _door(door),
      _lobby(lobby),
      _msgBoxes(msgBoxes),
      _gameSession(gameSession),
      _gameModesData(resources.GetData<GameCore::SessionModes::GameModeData>()),
      _compositionManager(compositionManager),
      _previewManager(previewManager),
      _friends(friends),
      _analytics(analytics),
      _dailyRewards(dailyRewards),
      _music(music),
      _simpleBlur(simpleBlur),
      _longBlur(longBlur),
      _modeRegistry(modeRegistry),
      _mixer(mixer),
      _languageManager(languageManager),
      _ads(ads),
      _links(links),
      _avatar{avatarCache,
              {{previewConfig, previewManager, items, colors},
               PreviewSceneType::Menu,
               PreviewType::Avatar,
               BottomHolderState::Static}},
      _ship{shipCache,
            {{previewConfig, previewManager, items, colors},
             PreviewSceneType::Menu,
             PreviewType::Ship,
             BottomHolderState::Disable}} {}

void MainMenuPresenter::OnInit() {
    // WatchBackdrop and EnterBackdrop use this pointer without a null check, so it must be set
    // before the first show.
    _compositionController = _compositionManager.Current();

    BindContext& context = Context();
    context.Bind("SelectedMissionIcon", _selectedMissionIcon, RelationType::TwoWay);
    context.TextData("SelectedMissionName", _selectedMissionName);
    context.Bind("ActivationFriendChanges", _friendAlertProp, RelationType::TwoWay);
    context.Bind("HasDailyReward", _dailyRewardAlertProp, RelationType::TwoWay);
    context.Bind("DailyEnabled", _dailyEnabled, RelationType::TwoWay);
    context.Bind("LastGameEnabled", _lastGameEnabled);
    context.Signal("QuickPlayClick", this, &MainMenuPresenter::OnPlayClick);
    context.Signal("GameModesClick", this, &MainMenuPresenter::OnGameModesClick);
    BindScreens();
    BindLinks();
    _ship.Area.BindDrag(context, "DeltaDragShipKey", "EndDragShipKey");
    _avatar.Area.BindDrag(context, "DeltaDragAvatarKey", "EndDragAvatarKey");

    // The category comes from the same cache that later supplies the equipped key, so an area and
    // its items cannot drift apart.
    _avatar.Area.UseCategory(_avatar.Cache.CategoryKey());
    _ship.Area.UseCategory(_ship.Cache.CategoryKey());
    // Music that is already playing is left alone. It is stopped in OnClose and not in OnHide, so
    // it goes on while another screen has replaced the menu.
    if (!_music.PlayerIsPlaying(SoundType::Menu)) _music.Play(SoundType::Menu);
}

void MainMenuPresenter::BindScreens() {
    // The signal handler keeps the raw routeKey and blind pointers, so the key must be a literal
    // or a static constant and the blind must live as long as the binding.
    const auto opens = [this](const char* signal, const char* routeKey, IUiBackgroundManager* blind) {
        Context().Signal(signal, this, [this, routeKey, blind] { Open(routeKey, blind); });
    };
    opens("OptionsClick", OptionsViewKey, &_door);
    opens("MarkerClick", PremiumStoreViewKey, &_door);
    opens("InventoryClick", InventoryViewKey, &_door);
    opens("WeekRewardsClick", WeekRewardsViewKey, &_door);
    opens("LeaderBoardsClick", "leader_boards_view", &_simpleBlur);
    opens("FriendsClick", "friends_view", &_simpleBlur);
    opens("ProfileClick", "player_info_view", &_simpleBlur);
    // With no blind the route is taken at once, inside the tap.
    opens("LastGameClick", "last_game_view", nullptr);
}

void MainMenuPresenter::BindLinks() {
    using Links = GameCore::DatabaseSystem::ISocialMediaLinkProvider;
    // Takes a pointer to the getter, not the address itself, so the link is read at each tap and
    // not fixed when the signal is bound.
    const auto opens = [this](const char* signal, const std::string& (Links::*address)() const) {
        Context().Signal(signal, this, [this, address] { Engine::Browser::Open((_links.*address)()); });
    };
    opens("DiscordLinkClick", &Links::DiscordUrl);
    opens("YouTubeLinkClick", &Links::YouTubeUrl);
    opens("TwitterLinkClick", &Links::TwitterUrl);
    opens("FacebookLinkClick", &Links::FaceBookUrl);
    opens("GooglePlayLinkClick", &Links::GooglePlayStoreUrl);
    opens("InstagramLinkClick", &Links::InstagramUrl);
}

void MainMenuPresenter::Open(const char* routeKey, IUiBackgroundManager* blind) {
    _audio.SimpleClick();
    // Of two taps before the blind is up, only the first finds the menu still shown.
    const Engine::Callback<> route(this, [this, routeKey] {
        if (Route() && Route()->IsShow()) Route()->RouteTo(routeKey, true);
    });
    // With a blind, the route waits for the callback of Show, so the screens change behind it.
    if (blind)
        blind->Show(route);
    else
        route();
}

void MainMenuPresenter::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(onShowed);
    _analytics.WindowOpen(ViewKey());
    _mixer.LoadVolume();
    // These three screens accompany the menu. Their routes are kept across hides, so a later show
    // does not open them a second time.
    if (!_moneyRoute) _moneyRoute = Route()->RouteTo("interaction_money_view", true);
    if (!_playerRoute) _playerRoute = Route()->RouteTo("interaction_player_view", true);
    if (!_notifyRoute) _notifyRoute = Route()->RouteTo("notify_message_view", true);

    // The handlers must be in place before EnterBackdrop sets its trigger, or an arrival reported
    // at once would be missed and the door would stay up.
    WatchBackdrop();
    _whileShown.Add(_lobby.JoinedRoomFailed.Add(this, &MainMenuPresenter::OnJoinedRoomFailed));
    WatchLastGame();
    WatchDailyReward();
    EnterBackdrop();
    FillMissions();
    WatchFriends();
    // The door is left out on purpose of order: OnArrived hides it, once the backdrop is in place.
    // The list type is spelled out because the three pointers have different types, from which
    // none could be deduced.
    for (IUiBackgroundManager* blind :
         std::initializer_list<IUiBackgroundManager*>{&_simpleBlur, &_longBlur, &_loader}) {
        if (blind->IsShown()) blind->Hide();
    }
}

void MainMenuPresenter::OnShowed() {
    // The offer is made only while an old game is active and the player is in no room. Declining
    // clears the lobby's record of it; accepting goes to OnRejoinConfirmed.
    if (!CanRejoin()) return;
    _msgBoxes.ShowYesNoMsg("rejoin_room_message", {}, {this, [this] { _lobby.ClearReJoined(); }},
                           {this, &MainMenuPresenter::OnRejoinConfirmed}, false);
}

void MainMenuPresenter::OnHide(Engine::Callback<> onHidden) {
    PresenterBase::OnHide(onHidden);
    Clear();
}

// Clear runs here too, since a close need not follow a hide, and so it may run twice.
void MainMenuPresenter::OnClose() {
    Clear();
    _music.Stop(SoundType::Menu, true);
}

void MainMenuPresenter::Clear() {
    // Forgetting this route makes the next approved result open a new screen. The money, player
    // and notification routes are deliberately not reset here.
    _gameResultRoute = nullptr;
    _whileShown.Clear();
    _friends.SetRefreshState(false);
}

// Gives an empty key when nothing is equipped; the areas receive that empty key in Show and Dress.
std::string MainMenuPresenter::EquippedPreview::EquippedKey() const {
    std::string key;
    return Cache.TryGetEquippedItem(key) ? key : std::string();
}

// While an equip is unsaved the stands wait; the end of the save refreshes them.
void MainMenuPresenter::EquippedPreview::Refresh() {
    if (!Cache.EquippedChanged()) Area.Show(EquippedKey());
}

void MainMenuPresenter::WatchBackdrop() {
    // The lambda copies the pointer, not the loop variable by reference, so it stays valid after
    // the loop. It points at the members _avatar and _ship, which live as long as the presenter.
    for (EquippedPreview* preview : {&_avatar, &_ship})
        _whileShown.Add(preview->Cache.BackendRequestComplete.Add(this, [preview] { preview->Refresh(); }));
    _whileShown.Add(_compositionController->LayerStateEntered.Add(this, [this](auto, auto, CompositionTrigger trigger) {
        // The event also reports entries caused by other triggers; only the one that leads to the
        // main menu counts as an arrival.
        if (trigger == CompositionTrigger::ToMainMenu) OnArrived();
    }));
    _whileShown.Add(_previewManager.HolderViewRented.Add(this, &MainMenuPresenter::OnHolderFilled));
    _whileShown.Add(_previewManager.HolderViewRefreshed.Add(this, &MainMenuPresenter::OnHolderFilled));
}

void MainMenuPresenter::EnterBackdrop() {
    // If the backdrop is already there, no trigger is set and no arrival event can be expected
    // from it, so OnArrived is called directly. Otherwise the handler from WatchBackdrop calls it.
    if (_compositionController->IsInComposition(CompositionState::MainMenu))
        OnArrived();
    else
        _compositionController->SetTrigger(CompositionTrigger::ToMainMenu);
}

void MainMenuPresenter::OnArrived() {
    _door.Hide();
    _ship.Refresh();
    _avatar.Refresh();
}

void MainMenuPresenter::OnHolderFilled(IPreviewHolder& holder) {
    PreviewArea::AllowRotation(holder);
    // Both areas get the holder, each with the key of its own category. The key is read from the
    // cache at this moment, so a holder filled late still gets the current item.
    for (const EquippedPreview* preview : {&_ship, &_avatar}) preview->Area.Dress(holder, preview->EquippedKey());
}

void MainMenuPresenter::FillMissions() {
    // Rebuilt on each show, so the names follow the language in use at that time.
    _missions.clear();
    for (const std::string& key : _modeRegistry.ModeKeys()) {
        const auto& mode = _gameModesData[key];
        _missions.push_back(
            {key, mode.ModeSortIdx(), Localize(mode.ModeName()), Localize(mode.ModeDescription()), mode.Icon()});
    }
    // The sort is stable, so modes with equal SortIdx keep the registry's order: A, B and C with
    // 2, 1 and 2 become B, A, C.
    std::ranges::stable_sort(_missions, {}, &MissionInfo::SortIdx);
    // std::exchange returns the old flag and sets it, so the stored pick is read on the first fill
    // only. Later shows keep _missionIdx as the player left it.
    if (!std::exchange(_missionRestored, true)) RestoreMission();
    // Selecting again is needed even when the index is unchanged, because the name and icon were
    // just rebuilt.
    SelectMission(_missionIdx);
}

void MainMenuPresenter::RestoreMission() {
    const std::string key = Engine::Preferences::GetString(SelectedMissionPrefKey);
    // The preference holds a key, not an index, so it survives a change in the order or number of
    // modes. This has to run after the sort, as the index refers to the sorted list. A key that is
    // not found leaves _missionIdx at its initial 0.
    const auto stored = std::ranges::find(_missions, key, &MissionInfo::Key);
    if (stored != _missions.end()) _missionIdx = static_cast<int>(stored - _missions.begin());
}

void MainMenuPresenter::SelectMission(int index) {
    // An index past the end selects the placeholder: with no modes, index 0 is not below 0. Only
    // the upper end is checked, so callers must not pass a negative index.
    const MissionInfo& mission = index < std::ssize(_missions) ? _missions[index] : _notAvailableMission;
    _missionIdx = index;
    _selectedMissionKey = mission.Key;
    _selectedMissionName.SetValue(mission.Name);
    _selectedMissionIcon.SetValue(mission.Icon);
}

std::string MainMenuPresenter::Localize(const std::string& key) const {
    std::string text;
    // The result is ignored: text starts empty and is returned as the lookup leaves it.
    _languageManager.TryLocalize(key, text);
    return text;
}

void MainMenuPresenter::OnGameModesClick() {
    _audio.SimpleClick();
    // Wraps after the last mission: with 3 of them, index 2 gives 2 + 1 == 3 and goes to 0, while
    // index 0 goes to 1.
    SelectMission(_missionIdx + 1 == std::ssize(_missions) ? 0 : _missionIdx + 1);
    // The placeholder is not stored, so an earlier pick is still there when the modes are
    // available again.
    if (_selectedMissionKey != NotAvailableMissionKey)
        Engine::Preferences::SetString(SelectedMissionPrefKey, _selectedMissionKey);
}

void MainMenuPresenter::OnPlayClick() {
    _audio.SelectClick();
    if (Engine::IsBlank(_selectedMissionKey))
        return DebugLog::Error(LogCtg::Ui, "The mission Key: " + _selectedMissionKey + " is null");
    if (_selectedMissionKey == NotAvailableMissionKey)
        return _msgBoxes.ShowOkMsg(MissionNotAvailableMessage, {}, {}, true);
    // The door and the analytics event wait until the lobby has accepted the request. On a false
    // result the menu simply stays open, with a warning in the log.
    if (!StartSearch()) return;
    _door.Show();
    _analytics.GameSearchStarted(_selectedMissionKey);
}

bool MainMenuPresenter::StartSearch() {
    // The quick game key names no mode to search for, so the lobby is asked for a room without a
    // key. Any other key is passed on as the mode wanted.
    const bool anyMode = _selectedMissionKey == QuickGameKey;
    if (anyMode ? _lobby.JoinRandomRoom() : _lobby.JoinRandomRoom(_selectedMissionKey)) return true;
    DebugLog::Warning(LogCtg::Ui, anyMode ? "Can`t join to random room."
                                          : "Can`t join to room with key " + _selectedMissionKey + ".");
    return false;
}

void MainMenuPresenter::OnJoinedRoomFailed() {
    // Undoes the door that OnPlayClick raised for the search, so the menu is usable again behind
    // the message.
    _door.Hide();
    _msgBoxes.ShowOkMsg(JoinRoomFailedMessage, {}, {}, true);
}

void MainMenuPresenter::OnRejoinConfirmed() {
    // Checked again because the question may have stood open for a while: the old game can have
    // ended, or the player can have entered a room. In that case the record is cleared and the
    // player is told.
    if (CanRejoin()) {
        _lobby.TryReJoin();
        return;
    }
    _lobby.ClearReJoined();
    _msgBoxes.ShowOkMsg("rejoin_failed_message");
}

void MainMenuPresenter::WatchLastGame() {
    // Sets the button from what is known already. The handlers are then added before the request
    // is sent, so that even an immediate answer reaches them.
    UpdateLastGame();
    _whileShown.Add(_gameSession.GameResultApproved.Add(this, &MainMenuPresenter::OnGameResultApproved));
    _whileShown.Add(_gameSession.GameResultRejected.Add(this, &MainMenuPresenter::OnGameResultNotApproved));
    _whileShown.Add(_gameSession.GameResultFailed.Add(this, &MainMenuPresenter::OnGameResultNotApproved));
    _gameSession.LoadLastGameRequest();
}

// The last match's own screen needs only what the match itself wrote.
void MainMenuPresenter::UpdateLastGame() {
    GameCore::DataContexts::GameResult::LastGameData record;
    GameCore::Network::Sessions::GameStatisticsData statistics;
    // Only the two results matter; the filled record and statistics are thrown away. Either one is
    // enough to enable the button, and the statistics are not asked for when the record is valid.
    _lastGameEnabled.SetValue(_gameSession.TryGetValidGame(record) || _gameSession.TryGetValidStatistics(statistics));
}

// A match that was not paid has no rewards to show, but the player still sees how it went.
void MainMenuPresenter::OnGameResultNotApproved() {
    // TakeUnpaidResult stands last, so it is called only when the menu is shown and can open the
    // screen right away.
    if (Route() && Route()->IsShow() && _gameSession.TakeUnpaidResult()) Route()->RouteTo("last_game_view", true);
}

void MainMenuPresenter::OnGameResultApproved() {
    // The first approval opens the result screen and keeps its route. A later one shows the same
    // route again if it is hidden, and does nothing to it if it is still up.
    if (!_gameResultRoute)
        _gameResultRoute = Route()->RouteTo("menu_game_result_view", true);
    else if (!_gameResultRoute->IsShow())
        _gameResultRoute->RouteShow();
    UpdateLastGame();
}

void MainMenuPresenter::WatchDailyReward() {
    // The reward can become available after the menu is shown, so a loaded ad of the daily reward
    // type makes the offer then. Ads of other types are ignored.
    _whileShown.Add(_ads.AdLoaded.Add(this, [this](GameCore::Ads::AdConfigType type) {
        if (type == GameCore::Ads::AdConfigType::DailyReward) OfferDailyReward();
    }));
    // Without a reward only the alert is cleared, which removes a mark left over from an earlier
    // show.
    if (_dailyRewards.HasDailyReward())
        OfferDailyReward();
    else
        _dailyRewardAlertProp.SetValue(false);
}

void MainMenuPresenter::OfferDailyReward() {
    _dailyEnabled.SetValue(true);
    _dailyRewardAlertProp.SetValue(true);
}

void MainMenuPresenter::WatchFriends() {
    UpdateFriendAlert();
    _whileShown.Add(_friends.UpdateFriendsComplete.Add(this, [this](const auto&) { UpdateFriendAlert(); }));
    _whileShown.Add(_friends.UpdateExistingFriend.Add(this, [this](const auto&) { UpdateFriendAlert(); }));
    _whileShown.Add(_friends.UpdateFriendsFailed.Add(this, [this] {
        // Even after a failed update the alert is set from HasFollowers, so it matches what the
        // context holds.
        UpdateFriendAlert();
        DebugLog::Error(LogCtg::BackEnd, "Friends update failed");
    }));
    _whileShown.Add(_friends.FriendFollowed.Add(this, [this](const auto&) {
        _friends.ForceRefresh();
        // Raised by hand, so the player sees the mark without waiting for the refresh. When the
        // refresh reports back, UpdateFriendAlert sets it from HasFollowers.
        _friendAlertProp.SetValue(true);
    }));
    _friends.SetLimitRefreshTime(0);
    _friends.SetRefreshState(false);
}

}
