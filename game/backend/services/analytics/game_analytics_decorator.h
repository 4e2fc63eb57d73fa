// What every raiser of analytics events talks to: it drops them, with a warning, until the player has logged in.
#pragma once

#include "game/backend/account_providers.h"
#include "game/backend/services/analytics/game_analytics.h"
#include "platform/di/life_cycle.h"

namespace GameCore::Backend::Analytics {

// Is itself an IGameAnalytics, so it can take the place of the object it wraps without the raisers
// noticing. It holds no state beyond the reference.
class GameAnalyticsDecorator : public EventsInterfaces::IGameAnalytics {
public:
    using AdType = EventsInterfaces::AdType;
    using GameOverStatus = Models::GameOverStatus;

    // Does not own the wrapped analytics, which must outlive the decorator.
    explicit GameAnalyticsDecorator(IGameAnalytics& gameAnalytics) : _gameAnalytics(gameAnalytics) {}

    // Not gated, so the name can be read before login.
    std::string AnalyticsName() const override { return _gameAnalytics.AnalyticsName(); }
    // There is no flag here that could fall out of step with the wrapped object.
    bool IsInitialized() const override { return _gameAnalytics.IsInitialized(); }
    // Must stay outside the gate: if it asked Admits, nothing could ever be initialized through
    // the decorator.
    void Initialize(const std::string& playerId) override { _gameAnalytics.Initialize(playerId); }

    using ISettingsAnalytics::SettingChanged;
    void WindowOpen(const std::string& windowName) override;
    void WindowClose(const std::string& windowName) override;
    void WindowInteract(const std::string& windowName, const std::string& interactionElement) override;
    // The using-declaration above keeps the const char* overload visible beside these overrides.
    // Without it a literal would convert to bool and be reported as a toggle.
    void SettingChanged(const std::string& settingsKey, bool toggle) override;
    void SettingChanged(const std::string& settingsKey, float value) override;
    void SettingChanged(const std::string& settingsKey, const std::string& value) override;
    void PurchaseRealItem(const Online::StoreProduct& product, const std::string& itemType,
                          const std::string& purchasePlace) override;
    void CurrencySpend(const std::string& currency, float amount, const std::string& itemType,
                       const std::string& itemId) override;
    void ItemPurchase(const std::string& itemType, const std::string& itemKey) override;
    void ItemUpgrade(const std::string& itemType, const std::string& itemKey) override;
    void ItemEquip(const std::string& itemType, const std::string& itemKey) override;
    void NicknameChange(int length) override;
    void LevelUp(int level) override;
    void GameBegin(const std::string& gameMode, int usersInGame) override;
    void GameOver(const std::string& gameMode, float gameDuration, GameOverStatus status) override;
    void GameSearchStarted(const std::string& gameMode) override;
    void FriendRequestSend() override;
    void FriendRequestAccepted() override;
    void FriendRequestRejected() override;
    void AdShow(AdType adType, const std::string& adProvider, const std::string& placement) override;
    void AdFailedShow(AdType adType, const std::string& adProvider, const std::string& placement) override;

private:
    // Logs a warning when it refuses, so call it once for an event and only when the event is
    // really being raised.
    bool Admits(const std::string& event) const;

    IGameAnalytics& _gameAnalytics;
};

namespace Initializer {

// Starts the analytics with the player's id at every login.
class GameAnalyticsInitializer : public Engine::Tracked, public Di::IInitializable, public Di::IDisposable {
public:
    // Keeps references only: all three objects must outlive this one, and the subscription to the
    // login event is made in Initialize, not here.
    GameAnalyticsInitializer(EventsInterfaces::IGameAnalytics& gameAnalytics,
                             Account::IBackendAuthorizationProvider& authorizationProvider,
                             Account::IBackendPlayerInfoProvider& playerInfoProvider)
        : _gameAnalytics(gameAnalytics),
          _authorizationProvider(authorizationProvider),
          _playerInfoProvider(playerInfoProvider) {}

    void Initialize() override;
    // To be called while the authorization provider still exists, as it removes the subscription
    // there.
    void Dispose() override;

private:
    // Runs from the login event, and also straight from Initialize when the player is already
    // logged in. Both may happen in one session, which the analytics must accept.
    void OnLoggedIn();

    EventsInterfaces::IGameAnalytics& _gameAnalytics;
    Account::IBackendAuthorizationProvider& _authorizationProvider;
    // Asked for the id only in OnLoggedIn, so it need not know the player any earlier.
    Account::IBackendPlayerInfoProvider& _playerInfoProvider;
};

}
}
