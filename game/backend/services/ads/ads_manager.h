// Rewarded videos, by the place in the game that offers one. After each showing the caller preloads again.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "game/core/config/config.h"
#include "platform/base/enum_names.h"
#include "platform/base/event.h"
#include "platform/di/life_cycle.h"

namespace Online {
class Ads;
}

namespace GameCore::Ads {

namespace Configs {
// Only declared here, because game_ads_config.h includes this header for AdConfigType; including
// it back would make a circle. The same holds for RewardedAdContext and its header.
class GameAdsConfig;
}
class RewardedAdContext;

// Keys both the ad units in GameAdsConfig::Settings and the contexts of the manager. A new place
// must also be added to the ENUM_NAMES list below.
enum class AdConfigType { None, DoubleReward, DailyReward };
ENUM_NAMES(AdConfigType, None, DoubleReward, DailyReward)

class IAdsManager {
public:
    virtual ~IAdsManager() = default;

    virtual std::string ProviderName() const = 0;
    virtual bool IsLoading(AdConfigType configType) const = 0;
    virtual bool CheckRewardedCanShow(AdConfigType adConfigType) const = 0;
    virtual bool ShowRewardedVideo(AdConfigType rewardedAdType) = 0;
    virtual bool RequestAdPreload(AdConfigType adConfigType) = 0;

    Engine::Event<AdConfigType> RewardedVideoFinished;
    Engine::Event<AdConfigType> RewardedVideoClosed;
    Engine::Event<AdConfigType> AdLoaded;
    Engine::Event<AdConfigType> AdFailedToLoad;
    Engine::Event<AdConfigType> AdFailedToShow;
};

class AdsManager : public Engine::Tracked, public IAdsManager, public Di::IInitializable, public Di::IDisposable {
public:
    AdsManager(Configuration::Config<Configs::GameAdsConfig> config, Online::Ads& client);

    void Initialize() override;
    void Dispose() override;

    std::string ProviderName() const override { return "GoogleAds"; }
    bool IsLoading(AdConfigType configType) const override;
    bool CheckRewardedCanShow(AdConfigType adConfigType) const override;
    bool ShowRewardedVideo(AdConfigType rewardedAdType) override;
    bool RequestAdPreload(AdConfigType adConfigType) override;

private:
    void CreateContext(AdConfigType place);
    RewardedAdContext* Find(AdConfigType place) const;

    // A plain reference, although the constructor takes a Config wrapper by value, so the config
    // object must outlive the manager.
    const Configs::GameAdsConfig& _config;
    Online::Ads& _client;
    // The map holds at most one context for a place. A shared_ptr can be destroyed where
    // RewardedAdContext is only declared, which a unique_ptr could not.
    std::map<AdConfigType, std::shared_ptr<RewardedAdContext>> _registeredAds;
    // Declared after the map and so destroyed before it: the subscriptions end while the contexts
    // still exist.
    Engine::Tracked _disposable;  // Owns the subscriptions to the contexts.
};

}
