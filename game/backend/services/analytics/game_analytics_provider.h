// Gives each of the game's analytics events its name and values, and reports the frame rate by itself.
#pragma once

#include "game/backend/services/analytics/game_analytics.h"
#include "platform/base/routine.h"
#include "platform/di/life_cycle.h"

namespace Online {
class Analytics;
}

namespace GameLayer::Analytics::GameAnalyticsIntegration {

// Has two sources of events: the calls of the raisers, and its own frame count, which needs Tick
// once in every frame.
class GameAnalyticsProvider : public Engine::Tracked,
                              public GameCore::Backend::Analytics::EventsInterfaces::IGameAnalytics,
                              public Di::ITickable {
public:
    using AdType = GameCore::Backend::Analytics::EventsInterfaces::AdType;
    using GameOverStatus = GameCore::Backend::Analytics::Models::GameOverStatus;

    // The client is not owned and must outlive the provider, since the routines keep using it
    // between calls.
    explicit GameAnalyticsProvider(Online::Analytics& client) : _client(client) {}

    std::string AnalyticsName() const override { return "GameAnalytics"; }
    // Turns true with the first Initialize and never goes back, also when another player logs in.
    bool IsInitialized() const override { return _isInitialized; }
    // May be called at every login: the id and the client's start are repeated, the routines are
    // not.
    void Initialize(const std::string& playerId) override;
    // Each call counts as one frame, so a second call within a frame would double the reported
    // rate. Calls before Initialize are ignored.
    void Tick() override;

    using ISettingsAnalytics::SettingChanged;
    void WindowOpen(const std::string& windowName) override;
    void WindowClose(const std::string& windowName) override;
    void WindowInteract(const std::string& windowName, const std::string& interactionElement) override;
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
    // Both routines loop without end, so each may be started only once for a provider.
    Engine::Routine SubmitFpsRoutine();
    Engine::Routine CheckCriticalFpsRoutine();
    void SubmitFps();
    void CheckCriticalFps();

    Online::Analytics& _client;
    bool _isInitialized = false;
    // Frames since the last average was taken. It is reset together with _lastUpdateAvg; resetting
    // one alone would falsify the next rate.
    int _frameCountAvg = 0;
    // In unscaled seconds, like the waits of the routines, so the two can be compared.
    float _lastUpdateAvg = 0;
    // Separate from _frameCountAvg, because a shared counter would lose the frames that the other
    // routine had just taken.
    int _frameCountCrit = 0;
    float _lastUpdateCrit = 0;
    // Number of checks at or below the threshold since the last report: CheckCriticalFps raises
    // it, SubmitFps sends and clears it.
    int _criticalFpsCount = 0;
};

}
