/*
 * Passes analytics events on to the wrapped IGameAnalytics, but only once that reports itself
 * initialized. Each event method first asks Admits under its own name; a refused event is logged
 * and lost, not queued for later. GameAnalyticsInitializer opens this gate by handing over the
 * player's id at login. It works with the decorator as well as with the wrapped object, because
 * the decorator forwards Initialize unchecked.
 */
#include "game/backend/services/analytics/game_analytics_decorator.h"

#include "game/core/logging/debug_log.h"

namespace GameCore::Backend::Analytics {

// Asks the wrapped analytics afresh at each call, so events pass from the first one after
// initialization. The name serves only the warning: WindowOpen gives "Event WindowOpen will be
// ignored, analytics not initialized yet."
bool GameAnalyticsDecorator::Admits(const std::string& event) const {
    if (IsInitialized()) return true;
    Logging::DebugLog::Warning(Logging::LogCtg::Analytics,
                               "Event " + event + " will be ignored, analytics not initialized yet.");
    return false;
}

// The pattern of all the event methods below: the gate first, then the same call with unchanged
// arguments. A new event needs its own Admits check, or it would reach analytics that have not
// started.
void GameAnalyticsDecorator::WindowOpen(const std::string& windowName) {
    if (Admits("WindowOpen")) _gameAnalytics.WindowOpen(windowName);
}

void GameAnalyticsDecorator::WindowClose(const std::string& windowName) {
    if (Admits("WindowClose")) _gameAnalytics.WindowClose(windowName);
}

void GameAnalyticsDecorator::WindowInteract(const std::string& windowName, const std::string& interactionElement) {
    if (Admits("WindowInteract")) _gameAnalytics.WindowInteract(windowName, interactionElement);
}

void GameAnalyticsDecorator::SettingChanged(const std::string& settingsKey, bool toggle) {
    if (Admits("SettingChanged:" + settingsKey + " ")) _gameAnalytics.SettingChanged(settingsKey, toggle);
}

// The key is part of the name given to Admits, so the warning tells which setting was lost.
void GameAnalyticsDecorator::SettingChanged(const std::string& settingsKey, float value) {
    if (Admits("SettingChanged:" + settingsKey)) _gameAnalytics.SettingChanged(settingsKey, value);
}

// Text literals arrive here too: the const char* overload of the base turns them into a
// std::string and makes a virtual call.
void GameAnalyticsDecorator::SettingChanged(const std::string& settingsKey, const std::string& value) {
    if (Admits("SettingChanged:" + settingsKey)) _gameAnalytics.SettingChanged(settingsKey, value);
}

void GameAnalyticsDecorator::PurchaseRealItem(const Online::StoreProduct& product, const std::string& itemType,
                                              const std::string& purchasePlace) {
    // A refused purchase is not looked at any further; its receipt is parsed only behind the gate.
    if (Admits("PurchaseRealItem")) _gameAnalytics.PurchaseRealItem(product, itemType, purchasePlace);
}

void GameAnalyticsDecorator::CurrencySpend(const std::string& currency, float amount, const std::string& itemType,
                                           const std::string& itemId) {
    if (Admits("CurrencySpend")) _gameAnalytics.CurrencySpend(currency, amount, itemType, itemId);
}

void GameAnalyticsDecorator::ItemPurchase(const std::string& itemType, const std::string& itemKey) {
    if (Admits("ItemPurchase")) _gameAnalytics.ItemPurchase(itemType, itemKey);
}

void GameAnalyticsDecorator::ItemUpgrade(const std::string& itemType, const std::string& itemKey) {
    if (Admits("ItemUpgrade")) _gameAnalytics.ItemUpgrade(itemType, itemKey);
}

void GameAnalyticsDecorator::ItemEquip(const std::string& itemType, const std::string& itemKey) {
    if (Admits("ItemEquip")) _gameAnalytics.ItemEquip(itemType, itemKey);
}

void GameAnalyticsDecorator::NicknameChange(int length) {
    if (Admits("NicknameChange")) _gameAnalytics.NicknameChange(length);
}

void GameAnalyticsDecorator::LevelUp(int level) {
    if (Admits("LevelUp")) _gameAnalytics.LevelUp(level);
}

void GameAnalyticsDecorator::GameBegin(const std::string& gameMode, int usersInGame) {
    if (Admits("GameBegin")) _gameAnalytics.GameBegin(gameMode, usersInGame);
}

void GameAnalyticsDecorator::GameOver(const std::string& gameMode, float gameDuration, GameOverStatus status) {
    if (Admits("GameOver")) _gameAnalytics.GameOver(gameMode, gameDuration, status);
}

void GameAnalyticsDecorator::GameSearchStarted(const std::string& gameMode) {
    if (Admits("GameSearchStarted")) _gameAnalytics.GameSearchStarted(gameMode);
}

void GameAnalyticsDecorator::FriendRequestSend() {
    if (Admits("FriendRequestSend")) _gameAnalytics.FriendRequestSend();
}

void GameAnalyticsDecorator::FriendRequestAccepted() {
    if (Admits("FriendRequestAccepted")) _gameAnalytics.FriendRequestAccepted();
}

void GameAnalyticsDecorator::FriendRequestRejected() {
    if (Admits("FriendRequestRejected")) _gameAnalytics.FriendRequestRejected();
}

void GameAnalyticsDecorator::AdShow(AdType adType, const std::string& adProvider, const std::string& placement) {
    // The check of adType also lies behind the gate, so a value outside the enum throws only after
    // initialization.
    if (Admits("AdShow")) _gameAnalytics.AdShow(adType, adProvider, placement);
}

void GameAnalyticsDecorator::AdFailedShow(AdType adType, const std::string& adProvider, const std::string& placement) {
    if (Admits("AdFailedShow")) _gameAnalytics.AdFailedShow(adType, adProvider, placement);
}

namespace Initializer {

// Subscribes first and then looks at the present state, so a login that happened before this call
// is caught as well as later ones. Without the second step, a player who was already logged in
// would have no analytics until the next login.
void GameAnalyticsInitializer::Initialize() {
    _authorizationProvider.LoggedIn.Add(this, &GameAnalyticsInitializer::OnLoggedIn);
    if (_authorizationProvider.IsLoggedIn()) OnLoggedIn();
}

// Must name the same object and method as the Add in Initialize. It stops only the reaction to
// further logins; analytics that have started stay initialized.
void GameAnalyticsInitializer::Dispose() {
    _authorizationProvider.LoggedIn.Remove(this, &GameAnalyticsInitializer::OnLoggedIn);
}

// Reads the id at the moment of login, since it may differ from that of an earlier login.
void GameAnalyticsInitializer::OnLoggedIn() { _gameAnalytics.Initialize(_playerInfoProvider.PlayerId()); }

}
}
