// The menu's root screen: the choice of a mission and the way into a match, the player's avatar and ship, and the doors
// to every other screen. It listens to the services only while it is shown.
#pragma once

#include "game/backend/services/ads/ads_manager.h"
#include "game/backend/services/analytics/game_analytics.h"
#include "game/data/rewards/daily_rewards_data_context.h"
#include "game/data/social/friends_data_context.h"
#include "game/data/store/inventory_operation_contexts.h"
#include "game/gameplay/modes/sessions/session_mode_registry.h"
#include "game/network/room/network_lobby.h"
#include "game/network/session/session_data_context.h"
#include "game/presentation/audio/background_audion_manager.h"
#include "game/presentation/audio/ui_audio_manager.h"
#include "game/settings/data/resources_data_context.h"
#include "game/settings/data/version/project_version_provider.h"
#include "game/settings/local/language_manager.h"
#include "game/ui/menu/backdrop/composition_controller.h"
#include "game/ui/menu/home/preview_area.h"

namespace GameLayer::UserInterface::Panels {

// One entry of the mission selector, built by FillMissions from the mode data with its texts
// already localized. It therefore has to be rebuilt to follow a change of language.
struct MissionInfo {
    // Identifies the mode in the registry, in the stored preference and in the request to the
    // lobby.
    std::string Key;
    // Lower values come first in the selector.
    int SortIdx = 0;
    std::string Name;
    std::string Description;
    Engine::Ref<Engine::Sprite> Icon;
};

// The services are held by reference and must outlive the presenter. The handlers in _whileShown
// capture this, so Clear has to run before it goes away.
class MainMenuPresenter final : public PresenterBase {
public:
    using IGameAnalytics = GameCore::Backend::Analytics::EventsInterfaces::IGameAnalytics;
    using IGameSessionDataContext = GameCore::Network::Sessions::Interfaces::IGameSessionDataContext;
    using ISessionModeRegistry = GameCore::SessionModes::Game::Interfaces::ISessionModeRegistry;

    // A mission with this key searches for a room in any mode.
    static constexpr const char* QuickGameKey = "QuickGame";
    // Key of the placeholder. OnPlayClick answers it with a message instead of a search, and
    // OnGameModesClick does not store it.
    static constexpr const char* NotAvailableMissionKey = "NotAvailableMission";
    static constexpr const char* MissionNotAvailableMessage = "mission_not_available";
    static constexpr const char* JoinRoomFailedMessage = "room_connection_failed";
    // The route keys are kept as raw pointers by the signal handlers, which is why they have to be
    // static constants.
    static constexpr const char* InventoryViewKey = "inventory_view";
    static constexpr const char* PremiumStoreViewKey = "premium_currency_store_view";
    static constexpr const char* OptionsViewKey = "options_menu_view";
    static constexpr const char* WeekRewardsViewKey = "week_rewards_view";
    // The mode last picked, by key. The menu is built anew after every match, and the pick outlives it there.
    static constexpr const char* SelectedMissionPrefKey = "_MainMenu_SelectedMission";

    MainMenuPresenter(PreviewArea::PreviewConfig previewConfig, AudioSystem::UiAudioManager& audio,
                      IUiLoaderManager& loader, IUiDoorManager& door,
                      GameCore::Network::Interfaces::INetworkLobby& lobby, IMsgBoxManager& msgBoxes,
                      IGameSessionDataContext& gameSession,
                      GameCore::DataContexts::ResourceManagement::IResourcesDataContext& resources,
                      SceneComposition::ICompositionManager& compositionManager,
                      GameCore::PreviewSystem::IPreviewManager& previewManager,
                      GameCore::DataContexts::Items::IItemsDataContext& items,
                      GameCore::DataContexts::Items::IColoredDataContext& colors,
                      GameCore::DataContexts::Store::IAvatarInventoryOperationDataContext& avatarCache,
                      GameCore::DataContexts::Store::IShipInventoryOperationDataContext& shipCache,
                      GameCore::DataContexts::IFriendsDataContext& friends, IGameAnalytics& analytics,
                      GameCore::DataContexts::Rewards::IDailyRewardsDataContext& dailyRewards,
                      AudioSystem::BackgroundAudionManager& music, IBlurBackSimpleController& simpleBlur,
                      IBlurBackLongController& longBlur, ISessionModeRegistry& modeRegistry,
                      AudioSystem::IAudioMixerProvider& mixer,
                      GameCore::LanguageSystem::ILanguageManager& languageManager, GameCore::Ads::IAdsManager& ads,
                      GameCore::DatabaseSystem::ISocialMediaLinkProvider& links);

    std::string ViewKey() const override { return "main_menu_view"; }

private:
    // The equipped item of one category, on its stands.
    struct EquippedPreview {
        // Tells which item is equipped and whether a change to it is still unsaved.
        GameCore::DataContexts::Store::IInventoryOperationDataContext& Cache;
        // The stands that show it; its category is set in OnInit from the cache above.
        PreviewArea Area;

        std::string EquippedKey() const;
        // Does nothing while the cache reports an unsaved change. BackendRequestComplete calls it
        // again, so the stands catch up then.
        void Refresh();
    };

    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    // Asks about the old game only after the screen is fully up, apart from the set-up in OnShow.
    void OnShowed() override;
    void OnHide(Engine::Callback<> onHidden) override;
    void OnClose() override;

    void BindScreens();
    void BindLinks();
    // blind may be null, and then the route is taken without a cover.
    void Open(const char* routeKey, IUiBackgroundManager* blind);
    // Shared by hide and close. It also turns off the refreshing of friends.
    void Clear();

    void WatchBackdrop();
    void EnterBackdrop();
    void OnArrived();
    void OnHolderFilled(GameCore::PreviewSystem::IPreviewHolder& holder);

    void FillMissions();
    void RestoreMission();
    void SelectMission(int index);
    std::string Localize(const std::string& key) const;
    void OnGameModesClick();
    void OnPlayClick();
    // Returns false, after logging a warning, when the lobby does not take the request. True does
    // not mean that a room was joined: a failure can still come through JoinedRoomFailed.
    bool StartSearch();
    void OnJoinedRoomFailed();
    // Both conditions are needed: there must be an old game to return to, and the player must not
    // be in a room already. It is asked twice, before the question and after the answer.
    bool CanRejoin() const { return _lobby.OldGameIsActive() && !_lobby.InRoom(); }
    void OnRejoinConfirmed();

    void WatchLastGame();
    void UpdateLastGame();
    void OnGameResultApproved();
    void OnGameResultNotApproved();
    void WatchDailyReward();
    void OfferDailyReward();
    void WatchFriends();
    void UpdateFriendAlert() { _friendAlertProp.SetValue(_friends.HasFollowers()); }

    AudioSystem::UiAudioManager& _audio;
    IUiLoaderManager& _loader;
    IUiDoorManager& _door;
    GameCore::Network::Interfaces::INetworkLobby& _lobby;
    IMsgBoxManager& _msgBoxes;
    IGameSessionDataContext& _gameSession;
    // Belongs to the resources context and is looked up by the keys of _modeRegistry.
    const GameCore::SessionModes::GameModeData& _gameModesData;
    SceneComposition::ICompositionManager& _compositionManager;
    GameCore::PreviewSystem::IPreviewManager& _previewManager;
    GameCore::DataContexts::IFriendsDataContext& _friends;
    IGameAnalytics& _analytics;
    GameCore::DataContexts::Rewards::IDailyRewardsDataContext& _dailyRewards;
    AudioSystem::BackgroundAudionManager& _music;
    IBlurBackSimpleController& _simpleBlur;
    IBlurBackLongController& _longBlur;
    ISessionModeRegistry& _modeRegistry;
    AudioSystem::IAudioMixerProvider& _mixer;
    GameCore::LanguageSystem::ILanguageManager& _languageManager;
    GameCore::Ads::IAdsManager& _ads;
    GameCore::DatabaseSystem::ISocialMediaLinkProvider& _links;

    // WatchBackdrop hands the addresses of these two to its handlers, so they have to stay members
    // and must not be moved while subscribed.
    EquippedPreview _avatar, _ship;
    Engine::Ref<SceneComposition::ICompositionController> _compositionController;
    // Filled in OnShow through the Watch methods and emptied in Clear, so a second show does not
    // double the handlers.
    Rx::CompositeDisposable _whileShown;
    // The first three are opened once and kept for the presenter's life; _gameResultRoute is
    // dropped at each Clear.
    RoutePtr _moneyRoute, _playerRoute, _notifyRoute, _gameResultRoute;

    // Stands in when _missionIdx has no entry in _missions. It is a member because SelectMission
    // binds a reference to it; it is never put in the list, so its sort index takes no part in the
    // sort.
    const MissionInfo _notAvailableMission{NotAvailableMissionKey, 1000, "Not Available", "", {}};
    std::vector<MissionInfo> _missions;
    // Index into the sorted _missions; it is kept between shows while the list is rebuilt.
    int _missionIdx = 0;
    // Set on the first fill, so that later shows do not replace the current choice with the stored
    // one.
    bool _missionRestored = false;
    // Copied from the selected mission, so OnPlayClick does not depend on the index or the list.
    std::string _selectedMissionKey;

    Rx::ReactiveProperty<std::string> _selectedMissionName;
    Rx::ReactiveProperty<Engine::Ref<Engine::Sprite>> _selectedMissionIcon;
    Rx::ReactiveProperty<bool> _friendAlertProp, _dailyRewardAlertProp, _dailyEnabled, _lastGameEnabled;
};

}
