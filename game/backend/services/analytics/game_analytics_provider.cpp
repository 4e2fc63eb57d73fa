/*
 * Translates the game's events into calls of the analytics client. Most become design events: a
 * name of levels separated by ":", with callers' text cleaned by Tag, and often a number as the
 * value. Purchases, spent currency and ads go out as the client's own kinds of event. Beside this,
 * Tick counts frames, and two routines started by the first Initialize turn the counts into frame
 * rate reports. The event methods do not check for initialization themselves;
 * GameAnalyticsDecorator does that in front of them.
 */
#include "game/backend/services/analytics/game_analytics_provider.h"

#include <array>

#include "game/backend/services/in_app/google_purchase.h"
#include "platform/base/clock.h"
#include "platform/base/format.h"
#include "platform/base/text.h"
#include "platform/online/phone/analytics.h"
#include "platform/online/phone/purchasing.h"

std::string GameCore::Backend::Analytics::Models::StatisticRecord::ToString() const {
    return Engine::Format("StatisticTag: {0}, ChangeValue: {1}", StatisticTag, ChangeValue);
}

namespace GameLayer::Analytics::GameAnalyticsIntegration {
namespace {

// Also the rhythm in which the count of critical checks is sent.
constexpr float AverageFpsSeconds = 30;

// One level of an event's name, where ":" separates the levels.
std::string Tag(const std::string& text) {
    // Keeps the number of levels fixed: blank text becomes "None" instead of an empty level, and a
    // colon inside the text cannot open a new one. " Shop:Main " gives "Shop_Main".
    return Engine::IsBlank(text) ? "None" : Engine::ReplaceAll(Engine::Trim(text), ":", "_");
}

// The analytics client's names of the ad types, in the order of their values.
constexpr std::array<const char*, 7> ClientAdTypes{"undefined",    "banner",     "video",   "rewarded video",
                                                   "interstitial", "offer wall", "playable"};

std::string AdTypeName(GameAnalyticsProvider::AdType adType) {
    // Checked before the lookup so that a bad value is reported as a bad argument. RewardedVideo
    // has the value 3 and gives "rewarded video". If the enum grows but the table does not, at()
    // throws std::out_of_range.
    if (!Engine::IsDefined(adType)) throw Engine::ArgumentOutOfRangeError({}, "adType");
    return ClientAdTypes.at(static_cast<std::size_t>(adType));
}

}

void GameAnalyticsProvider::Initialize(const std::string& playerId) {
    // The id is set before the client starts, so it is already known when the client begins its
    // work.
    _client.SetCustomUserId(playerId);
    _client.Initialize();
    // exchange returns the old flag: false at the first login, true at later ones. A later login
    // thus renews the id but does not start a second pair of routines, which would share and reset
    // the same counters.
    if (std::exchange(_isInitialized, true)) return;
    Engine::Start(this, SubmitFpsRoutine());
    Engine::Start(this, CheckCriticalFpsRoutine());
}

void GameAnalyticsProvider::Tick() {
    if (!_isInitialized) return;
    // Two counters, because the two routines reset them at different times.
    ++_frameCountAvg;
    ++_frameCountCrit;
}

Engine::Routine GameAnalyticsProvider::SubmitFpsRoutine() {
    for (;;) {
        co_await Engine::UnscaledSeconds(AverageFpsSeconds);
        SubmitFps();
    }
}

Engine::Routine GameAnalyticsProvider::CheckCriticalFpsRoutine() {
    for (;;) {
        // The interval is read from the client anew in each round, so a changed setting applies
        // from the next wait.
        co_await Engine::UnscaledSeconds(static_cast<float>(_client.CriticalFpsSubmitSeconds));
        CheckCriticalFps();
    }
}

void GameAnalyticsProvider::SubmitFps() {
    const float now = Engine::Time::UnscaledNow();
    // After a second or less nothing is sent or reset, and the frames stay for the next call. This
    // also rules out a division by zero. With 1790 frames in 30 seconds the rate is 59.67, and 59
    // is sent.
    if (const float elapsed = now - _lastUpdateAvg; elapsed > 1) {
        const float fps = static_cast<float>(std::exchange(_frameCountAvg, 0)) / elapsed;
        _lastUpdateAvg = now;
        // No event for an interval without frames. A rate between 0 and 1 does pass and is sent as
        // 0.
        if (fps > 0) _client.DesignEvent("GA:AverageFPS", std::trunc(fps));
    }
    // Stands outside the time check above, so it is sent even when the average is not. The
    // exchange empties the count, so a critical check is reported once.
    if (_criticalFpsCount > 0)
        _client.DesignEvent("GA:CriticalFPS", static_cast<float>(std::exchange(_criticalFpsCount, 0)));
}

void GameAnalyticsProvider::CheckCriticalFps() {
    const float now = Engine::Time::UnscaledNow();
    const float elapsed = now - _lastUpdateCrit;
    // Leaves the counter and the time untouched, so the frames count towards the next check.
    if (elapsed < 1) return;
    const float fps = static_cast<float>(std::exchange(_frameCountCrit, 0)) / elapsed;
    _lastUpdateCrit = now;
    // A rate equal to the threshold counts as critical. With a threshold of 20, 90 frames in 5
    // seconds are 18 per second and add one, however long the drop lasted within the interval.
    if (fps <= static_cast<float>(_client.CriticalFpsThreshold)) ++_criticalFpsCount;
}

void GameAnalyticsProvider::WindowOpen(const std::string& windowName) {
    _client.DesignEvent("UI:Open:" + Tag(windowName));
}

void GameAnalyticsProvider::WindowClose(const std::string& windowName) {
    _client.DesignEvent("UI:Close:" + Tag(windowName));
}

void GameAnalyticsProvider::WindowInteract(const std::string& windowName, const std::string& interactionElement) {
    _client.DesignEvent("UI:Interact:" + Tag(windowName) + ":" + Tag(interactionElement));
}

void GameAnalyticsProvider::SettingChanged(const std::string& settingsKey, bool toggle) {
    // Goes through the text overload, so the state becomes the last level of the name and not the
    // event's value.
    SettingChanged(settingsKey, Engine::ToText(toggle));
}

void GameAnalyticsProvider::SettingChanged(const std::string& settingsKey, float value) {
    // A number is sent as the value; in the name, each setting of a slider would make a different
    // event.
    _client.DesignEvent("Settings:" + Tag(settingsKey), value);
}

void GameAnalyticsProvider::SettingChanged(const std::string& settingsKey, const std::string& value) {
    _client.DesignEvent("Settings:" + Tag(settingsKey) + ":" + value);
}

void GameAnalyticsProvider::PurchaseRealItem(const Online::StoreProduct& product, const std::string& itemType,
                                             const std::string& purchasePlace) {
    // The receipt is read as a Google purchase, so the product must carry one in that form.
    // Parsing comes first, and an exception from it would keep the event from being sent.
    const auto payload = GameCore::InAppSystem::GooglePurchase::FromJson(product.Receipt).PayloadData;
    _client.BusinessEvent({product.IsoCurrencyCode, product.PriceCents, itemType, product.Definition.Id, purchasePlace,
                           payload.json, payload.signature});
}

void GameAnalyticsProvider::CurrencySpend(const std::string& currency, float amount, const std::string& itemType,
                                          const std::string& itemId) {
    _client.ResourceSinkEvent(currency, amount, itemType, itemId);
}

void GameAnalyticsProvider::ItemPurchase(const std::string& itemType, const std::string& itemKey) {
    // The type stands before the key: ItemPurchase("Hat", "Red") gives "Item:Purchase:Hat:Red".
    _client.DesignEvent("Item:Purchase:" + Tag(itemType) + ":" + Tag(itemKey));
}

void GameAnalyticsProvider::ItemUpgrade(const std::string& itemType, const std::string& itemKey) {
    _client.DesignEvent("Item:Upgrade:" + Tag(itemType) + ":" + Tag(itemKey));
}

void GameAnalyticsProvider::ItemEquip(const std::string& itemType, const std::string& itemKey) {
    _client.DesignEvent("Item:Equip:" + Tag(itemType) + ":" + Tag(itemKey));
}

void GameAnalyticsProvider::NicknameChange(int length) {
    _client.DesignEvent("Account:ChangeNickname", static_cast<float>(length));
}

void GameAnalyticsProvider::LevelUp(int level) { _client.DesignEvent("Account:LevelUp", static_cast<float>(level)); }

void GameAnalyticsProvider::GameBegin(const std::string& gameMode, int usersInGame) {
    _client.DesignEvent("GamePlay:GameBegin:" + Tag(gameMode), static_cast<float>(usersInGame));
}

void GameAnalyticsProvider::GameOver(const std::string& gameMode, float gameDuration, GameOverStatus status) {
    // Only the mode is free text and needs Tag. The duration is passed on as the value, in the
    // caller's unit.
    _client.DesignEvent(Engine::Format("GamePlay:GameEnd:{0}:{1}", Tag(gameMode), status), gameDuration);
}

void GameAnalyticsProvider::GameSearchStarted(const std::string& gameMode) {
    _client.DesignEvent("GamePlay:Searching:" + Tag(gameMode));
}

void GameAnalyticsProvider::FriendRequestSend() { _client.DesignEvent("Account:FriendRequest"); }

void GameAnalyticsProvider::FriendRequestAccepted() { _client.DesignEvent("Account:FriendAccepted"); }

void GameAnalyticsProvider::FriendRequestRejected() { _client.DesignEvent("Account:FriendRejected"); }

void GameAnalyticsProvider::AdShow(AdType adType, const std::string& adProvider, const std::string& placement) {
    // AdTypeName runs before the client is called, so an undefined type throws and nothing is
    // sent.
    _client.AdEvent(Online::AdAction::Show, AdTypeName(adType), adProvider, placement);
}

void GameAnalyticsProvider::AdFailedShow(AdType adType, const std::string& adProvider, const std::string& placement) {
    _client.AdEvent(Online::AdAction::FailedShow, AdTypeName(adType), adProvider, placement);
}

}
