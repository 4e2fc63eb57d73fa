// The ad of one place: empty, loading, or ready to be shown once.
#pragma once

#include "game/backend/services/ads/ads_manager.h"
#include "platform/rx/subject.h"

namespace Online {
class RewardedAd;
}

namespace GameCore::Ads {

class IAdContext {
public:
    virtual ~IAdContext() = default;
    virtual AdConfigType ConfigType() const = 0;
    virtual bool IsLoading() const = 0;
    virtual bool CanShow() const = 0;
    virtual bool Show() = 0;
    virtual bool Load() = 0;
};

// Each observable passes the context itself, so one handler can serve several places and tell them
// apart by ConfigType().
class IAdObservable {
public:
    virtual ~IAdObservable() = default;
    virtual Rx::Observable<IAdContext*> WhenLoaded() const = 0;
    virtual Rx::Observable<IAdContext*> WhenFailedToLoad() const = 0;
    virtual Rx::Observable<IAdContext*> WhenFinished() const = 0;
    virtual Rx::Observable<IAdContext*> WhenClosed() const = 0;
    virtual Rx::Observable<IAdContext*> WhenFailedToShow() const = 0;
};

class RewardedAdContext : public Engine::Tracked, public IAdContext, public IAdObservable {
public:
    RewardedAdContext(AdConfigType configType, std::string adKey, Online::Ads& client)
        : _configType(configType), _adKey(std::move(adKey)), _client(client) {}

    AdConfigType ConfigType() const override { return _configType; }
    bool IsLoading() const override { return _isLoading; }
    bool CanShow() const override;
    // Returns false and does nothing unless CanShow(). True means only that the showing was
    // started; a failure still arrives through WhenFailedToShow.
    bool Show() override;
    // Refuses with a warning and false while an ad is loading or ready. True means that loading
    // has begun, not that it succeeded.
    bool Load() override;

    Rx::Observable<IAdContext*> WhenLoaded() const override { return _adLoaded; }
    Rx::Observable<IAdContext*> WhenFailedToLoad() const override { return _adFailedToLoad; }
    Rx::Observable<IAdContext*> WhenFinished() const override { return _adFinished; }
    Rx::Observable<IAdContext*> WhenClosed() const override { return _adClosed; }
    Rx::Observable<IAdContext*> WhenFailedToShow() const override { return _adFailedToShow; }

private:
    using Command = Rx::ReactiveCommand<IAdContext*>;

    void Listen(Online::RewardedAd& ad);
    // The command is captured by reference until the posted call runs, so pass only a member of
    // this context.
    void PostEnd(const Online::RewardedAd& ad, Command& command);

    AdConfigType _configType;
    std::string _adKey;
    Online::Ads& _client;
    // Load sets this after starting the ad. The callbacks clear it through the loop, so even a
    // report made during that start is handled later and not overwritten.
    bool _isLoading = false;
    // Null before the first Load and after the current ad has ended.
    std::shared_ptr<Online::RewardedAd> _rewardedAd;
    Command _adLoaded;
    Command _adFailedToLoad;
    Command _adFinished;
    Command _adClosed;
    Command _adFailedToShow;
};

}
