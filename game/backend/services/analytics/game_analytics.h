// The analytics events of the game. A raiser holds the narrow contract that it needs.
#pragma once

#include <string>

#include "platform/base/enum_names.h"

namespace Online {
struct StoreProduct;
}

namespace GameCore::Backend::Analytics::Models {

// GameAnalyticsProvider puts the status at the end of its event name, after the game mode.
enum class GameOverStatus { OtherUserLeft, ForceClosed, Finished };
ENUM_NAMES(GameOverStatus, OtherUserLeft, ForceClosed, Finished)

struct ItemData {
    std::string ToString() const { return "ItemType: " + ItemType + ", ItemKey: " + ItemKey; }

    std::string ItemType;
    std::string ItemKey;
};

struct StatisticRecord {
    // Defined in game_analytics_provider.cpp, so code that calls it must link that file too.
    std::string ToString() const;

    std::string StatisticTag;
    float ChangeValue = 0;
};

}

namespace GameCore::Backend::Analytics::EventsInterfaces {

// The order matters: GameAnalyticsProvider uses the value as an index into its table of client
// names. A new type needs an entry there at the same position, and one in ENUM_NAMES.
enum class AdType { Undefined, Banner, Video, RewardedVideo, Interstitial, OfferWall, Playable };
ENUM_NAMES(AdType, Undefined, Banner, Video, RewardedVideo, Interstitial, OfferWall, Playable)

class IUiAnalytics {
public:
    virtual ~IUiAnalytics() = default;
    virtual void WindowOpen(const std::string& windowName) = 0;
    virtual void WindowClose(const std::string& windowName) = 0;
    virtual void WindowInteract(const std::string& windowName, const std::string& interactionElement) = 0;
};

// An int or a double argument does not compile, since its conversions to bool and to float rank
// equally; cast it to float first. A class that overrides one of these overloads hides the others
// by name, and brings them back with a using-declaration.
class ISettingsAnalytics {
public:
    virtual ~ISettingsAnalytics() = default;
    virtual void SettingChanged(const std::string& settingsKey, bool toggle) = 0;
    virtual void SettingChanged(const std::string& settingsKey, float value) = 0;
    virtual void SettingChanged(const std::string& settingsKey, const std::string& value) = 0;
    // A literal would otherwise count as a toggle.
    void SettingChanged(const std::string& settingsKey, const char* value) {
        // The value must not be null, as a std::string cannot be built from a null pointer.
        SettingChanged(settingsKey, std::string(value));
    }
};

class IPurchaseAnalytics {
public:
    virtual ~IPurchaseAnalytics() = default;
    // Raise this once the purchase is done: GameAnalyticsProvider reads the payload and its
    // signature out of product.Receipt.
    virtual void PurchaseRealItem(const Online::StoreProduct& product, const std::string& itemType,
                                  const std::string& purchasePlace) = 0;
    virtual void CurrencySpend(const std::string& currency, float amount, const std::string& itemType,
                               const std::string& itemId) = 0;
};

class IInventoryAnalytics {
public:
    virtual ~IInventoryAnalytics() = default;
    virtual void ItemPurchase(const std::string& itemType, const std::string& itemKey) = 0;
    virtual void ItemUpgrade(const std::string& itemType, const std::string& itemKey) = 0;
    virtual void ItemEquip(const std::string& itemType, const std::string& itemKey) = 0;
};

class IAccountAnalytics {
public:
    virtual ~IAccountAnalytics() = default;
    // Takes only the length, so the nickname itself does not reach the analytics.
    virtual void NicknameChange(int length) = 0;
    virtual void LevelUp(int level) = 0;
};

class ISessionAnalytics {
public:
    virtual ~ISessionAnalytics() = default;
    virtual void GameBegin(const std::string& gameMode, int usersInGame) = 0;
    virtual void GameOver(const std::string& gameMode, float gameDuration, Models::GameOverStatus status) = 0;
    virtual void GameSearchStarted(const std::string& gameMode) = 0;
};

class ISocialAnalytics {
public:
    virtual ~ISocialAnalytics() = default;
    virtual void FriendRequestSend() = 0;
    virtual void FriendRequestAccepted() = 0;
    virtual void FriendRequestRejected() = 0;
};

class IAdAnalytics {
public:
    virtual ~IAdAnalytics() = default;
    // GameAnalyticsProvider throws for an adType outside the enum, so do not pass a number cast
    // from elsewhere unchecked.
    virtual void AdShow(AdType adType, const std::string& adProvider, const std::string& placement) = 0;
    virtual void AdFailedShow(AdType adType, const std::string& adProvider, const std::string& placement) = 0;
};

// Joins the narrow contracts, so that one object can be handed to raisers that know just their own
// part.
class IGameAnalytics : public IUiAnalytics,
                       public ISettingsAnalytics,
                       public IPurchaseAnalytics,
                       public IInventoryAnalytics,
                       public IAccountAnalytics,
                       public ISessionAnalytics,
                       public ISocialAnalytics,
                       public IAdAnalytics {
public:
    virtual std::string AnalyticsName() const = 0;
    // GameAnalyticsDecorator asks this before each event and drops the event while it is false.
    virtual bool IsInitialized() const = 0;
    // Comes again with every login, so an implementation must bear repeated calls, also with
    // another id.
    virtual void Initialize(const std::string& playerId) = 0;
};

}
