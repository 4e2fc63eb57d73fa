// The one object behind every backend contract. It keeps the login state and the pinned revision for the whole run.
// Its bodies are split by subject: login.cpp, functions.cpp and requests.cpp.
#pragma once

#include "game/backend/account_providers.h"
#include "game/backend/social_providers.h"
#include "game/backend/store_providers.h"
#include "game/core/config/config.h"

namespace Online {
// A declaration is enough here because the header just keeps a reference. Files that call the
// client include its header themselves.
class BackendClient;
}

namespace GameCore::DatabaseSystem {
class IProjectVersionProvider;
}

namespace GameCore::Backend::BackendData::ResourceData {
class GameBackendConfiguration;
}

namespace GameCloudIntegration {

using namespace GameCore::Backend;

// The contracts share the player's id, the login flags and the revision, so it matters that they
// are one object: a second instance would not know of a login or a pin made through the first.
// Users should depend on the narrow contract they need, not on this class.
class GameCloudManager : public Engine::Tracked,
                         public Account::IBackendAuthorizationProvider,
                         public Account::IBackendDataLoadProvider,
                         public Account::IBackendImportAccountProvider,
                         public Account::IBackendLanguageProvider,
                         public Account::IBackendPlayerInfoProvider,
                         public Account::IBackendRelayProvider,
                         public Account::IBackendResponseProvider,
                         public Account::IBackendSearchingProvider,
                         public Catalog::IBackendCatalogProvider,
                         public Catalog::IBackendColorProvider,
                         public Catalog::IBackendPlayersProvider,
                         public Catalog::IBackendRewardsProvider,
                         public Friends::IBackendFriendsProvider,
                         public GameStatistics::Interfaces::IBackendLeaderBoardProvider,
                         public GameStatistics::Interfaces::IBackendPlayerStatisticsProvider,
                         public Inventory::IBackendInventoryProvider,
                         public Store::IBackendStoreProvider,
                         public Store::IBackendValidationProvider {
public:
    using Text = const std::string&;
    using Failed = BackendApiResponseFailed;
    using Configuration = BackendData::ResourceData::GameBackendConfiguration;

    // The version provider and the client are kept as references and must outlive the manager. No
    // request is sent from here.
    GameCloudManager(GameCore::Configuration::Config<Configuration> configuration,
                     GameCore::DatabaseSystem::IProjectVersionProvider& versionProvider, Online::BackendClient& client);

    // Logs the error and raises ApiResultFailed. It is public so that a failure found outside the
    // manager can be announced the same way.
    void InvokeBackEndError(BackendResponseType backendResponseType, BackendError errorCode) override;

    // The device's code: a random one, its own, which only the export screen shows.
    static std::string GetLocalId(bool create);
    static void ResetId();
    // After this, the next login makes a new account.
    static void CreateId();
    // Whether the device is bound to another account than this one.
    static bool CheckAccountsConflict(Text playerId);

    // Refers to the manager's own string, so a caller that has to remember an id across a change
    // of account should copy it.
    const std::string& PlayerId() const override { return _playerId; }
    // This flag and the two below are false in a new manager.
    bool IsFinalized() const override { return _isFinalized; }
    bool IsLoggedIn() const override { return _isLoggedIn; }
    bool FirstTimePlayed() const override { return _firstTimePlayed; }
    void LoginByCustomId(Account::LoginCallback complete, Failed failed, bool createAccount) override;
    // The last two callbacks carry no error code, so a caller that leaves them empty gets no word
    // of those outcomes through them.
    void LoginByGoogle(Text sessionKey, bool checkAccountsConflict, Account::LoginCallback complete, Failed failed,
                       DoneCallback accountNotFound, DoneCallback accountMergeAvailable) override;
    void LinkGoogleAccount(Text sessionKey, bool forceLink, DoneCallback success, Failed failed) override;
    void LogOut() override;
    void SetLocalId(Text id) override;
    std::string LocalId() const override;
    void FindAccountSerial(Text serialId, Account::FoundAccountCallback onComplete, Failed failed) override;
    void RelayInitialization(Text appId, Account::RelayCompleteAuthentication onComplete, Failed onFailed) override;

    // Empty means that no revision is pinned: in a new manager, and after the server has answered
    // "Latest".
    std::optional<std::int32_t> Revision() const override { return _revision; }
    // Let this complete before sending calls that must run on the pinned revision. Calls sent
    // earlier use the pin that was set at that time, if there was one.
    void LoadRevisionsVersion(DataCallback onComplete, Failed onFailed) override;
    // From here to DoubleRewards the methods share one rule: onComplete runs for every answered
    // call, also for one that failed on the server, so check its ResultCode. onFailed is for
    // errors of the request itself and comes after ApiResultFailed.
    void LoadInternalCommonData(Text dataKey, DataCallback onComplete, Failed onFailed) override;
    void LoadUserReadOnlyData(Text dataKey, DataCallback onComplete, Failed onFailed) override;
    void LoadUserPublicData(Text dataKey, DataCallback onComplete, Failed onFailed) override;
    // The data is sent as the text it is, with no check of its form or length.
    void SaveUserPublicData(Text dataKey, Text data, DataCallback onComplete, Failed onFailed) override;
    void SetFirstEnterItemKit(Text dataKey, Text kitKey, DataCallback onComplete, Failed onFailed) override;
    void CheckAvailableItemKit(Text dataKey, DataCallback onComplete, Failed onFailed) override;
    // All changes go in one call and share one ResultCode.
    void ColorChangeRequest(const std::vector<Catalog::ColorChangeInfo>& changes, DataCallback onComplete,
                            Failed onFailed) override;
    void ColorResetRequest(Text categoryKey, Text productKey, DataCallback onComplete, Failed onFailed) override;
    void MakePurchasePaletteRequest(const std::vector<Catalog::TransactionData>& palettes, DataCallback onComplete,
                                    Failed onFailed) override;
    void PlayerRequest(Text jsonString, DataCallback onComplete, Failed onFailed) override;
    // One call covers all the ids, so a list of ten players costs one request, not ten.
    void PlayersEquippedRequest(const std::vector<std::string>& playerIds, DataCallback onComplete,
                                Failed onFailed) override;
    void EquipRequest(const std::vector<Catalog::ItemEquipInfo>& itemEquipInfo, DataCallback onComplete,
                      Failed onFailed) override;
    // Sends the game's version along with the transactions, which MakePurchasePaletteRequest
    // doesn't do.
    void ProductsTransactionRequest(const std::vector<Catalog::TransactionData>& transactions, DataCallback onComplete,
                                    Failed onFailed) override;
    void UpdateDailyRequest(Text dataKey, DataCallback onComplete, Failed onFailed) override;
    void SpendDailyRequest(Text dataKey, DataCallback onComplete, Failed onFailed) override;
    void SendGameResult(Text gameId, Text playerId, const GameStatistics::UserStats& stats, DataCallback onComplete,
                        Failed failed) override;
    // The caller supplies the hash, and it has to be the one for the game and player named here,
    // since nothing is recomputed.
    void ProofGameResult(Text gameId, Text playerId, Text resultHash, DataCallback onComplete, Failed failed) override;
    void DoubleRewards(Text sessionKey, DataCallback onComplete, Failed onFailed) override;
    // The caller chooses the server function, so one method serves every kind of friend request. A
    // refusal by the server arrives in failed as a BackendError read from the answer's text, and
    // doesn't raise ApiResultFailed.
    void SendFriendRequest(Text functionName, Text targetId, DoneCallback success, Failed failed) override;

    void GetPlayerInfo(Text playerId, Account::AccountInfoCallback success, Failed failed) override;
    void GetLocalPlayerInfo(Account::AccountInfoCallback success, Failed failed) override;
    void UpdateName(Text name, TextCallback success, Failed failed) override;
    void FindUserByName(Text userName, TextCallback onComplete, Failed failed) override;
    void ChangeProfileLanguage(Text languageKey, DoneCallback onComplete, Failed failed) override;
    void LoadCurrentLanguage(TextCallback onComplete, Failed failed) override;
    void ServerTimeRequest(Engine::Callback<UtcTime> complete, Failed errorBack) override;
    void AndroidNotificationRegistration(Text pushToken, Text message, DoneCallback onComplete,
                                         Failed onFailed) override;
    void RefreshPlayerStatistics(GameStatistics::Interfaces::StatisticsCallback success, Failed failed) override;
    void GetLeaderBoards(Text statisticName, std::int32_t page, std::int32_t count, LeaderBoards::PageCallback success,
                         Failed failed) override;
    void GetLeaderBoardAroundPlayer(Text statisticName, std::int32_t count, LeaderBoards::OwnPageCallback success,
                                    Failed failed) override;
    void GetFriendsList(Engine::Callback<const std::vector<Friends::FriendInfoData>&> onComplete,
                        Failed onError) override;
    // The callbacks come first and the catalog's name last, unlike in MakePurchase.
    void LoadCatalogItems(Catalog::CatalogCallback catalogComplete, Failed failed, Text catalogName) override;
    void LoadUserCurrencyContent(Inventory::BalancesCallback complete, Failed errorBack) override;
    // currencyKey is the catalog's code, such as "GC", not a currency type.
    // BackendVirtualStoreManager does that translation for callers that know just the type.
    void MakePurchase(Text catalogId, Text storeId, Text currencyKey, Text itemId, std::uint32_t quantity,
                      Store::PurchaseCallback confirmedPurchase, Failed errorPurchase) override;
    void ValidateGooglePlayPurchase(Text receiptJson, Text signature, const Store::PaidPrice& currencyInfo,
                                    DoneCallback onComplete, Failed onError) override;

private:
    using ErrorCallback = Engine::Callback<BackendError>;

    // A failure goes to the application and to the caller. The application may reset everything, so the order counts.
    ErrorCallback LogFirst(BackendResponseType type, Failed failed);
    // For a caller that must finish its own handling before the application hears of the failure,
    // as friend requests do.
    ErrorCallback CallbackFirst(BackendResponseType type, Failed failed);

    bool BeginLogin();
    void OnLoginAnswer(const Online::Login& login, bool byDevice, Account::LoginCallback complete);
    void InitializeUser(const Online::Login& login, Account::LoginCallback complete);
    // Takes no callback of a caller, unlike the two wrappers above.
    ErrorCallback FailSetup(BackendResponseType type);

    // Read from the provider on each call and not stored. It is the version's short code, used as
    // the "Version" member of the parameters.
    std::string Version() const;
    // The normal way to send a function: it adds the current pin and reports errors through
    // LogFirst.
    void SendPinned(BackendResponseType type, const char* function, std::initializer_list<Json::Member> parameter,
                    DataCallback onComplete, Failed onFailed);
    // For calls that need their own revision or their own error order. An empty revision sends the
    // call without a pin.
    void SendBackendRequest(BackendResponseType type, const char* function, Json::Value parameter,
                            std::optional<std::int32_t> revision, DataCallback onComplete, ErrorCallback onError);
    // Turns one completion into text and code, tells the caller, then raises CloudResultComplete.
    void GetBackendInfoResult(BackendResponseType type, const Online::FunctionCompletion& result,
                              const DataCallback& onComplete);

    // The ratio in the result is a scaled whole number: 1.25 is stored as 12500.
    BackendData::RequestResults::StatisticsResult ReadStatistics(const Online::AmountTable& statistics) const;

    GameCore::Configuration::Config<Configuration> _configuration;
    // Both references are set once in the constructor and can't be changed to another object
    // later.
    GameCore::DatabaseSystem::IProjectVersionProvider& _versionProvider;
    Online::BackendClient& _client;

    std::string _playerId;
    std::string _entityTokenId;
    bool _isFinalized = false;
    bool _isLoggedIn = false;
    bool _firstTimePlayed = false;
    // Optional, so that "no pin" stays distinct from a pinned revision 0. LoadRevisionsVersion
    // writes it, and the function calls read it when they are sent.
    std::optional<std::int32_t> _revision;
};

}
