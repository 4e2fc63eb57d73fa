#include "game/backend/services/ads/rewarded_ad_context.h"

#include "game/core/logging/debug_log.h"
#include "platform/base/format.h"
#include "platform/base/loop.h"
#include "platform/online/phone/rewarded_ads.h"

namespace GameCore::Ads {

using namespace Logging;

bool RewardedAdContext::CanShow() const { return _rewardedAd && _rewardedAd->IsLoaded(); }

bool RewardedAdContext::Show() {
    if (!CanShow()) return false;
    _rewardedAd->Show();
    return true;
}

bool RewardedAdContext::Load() {
    if (_isLoading || CanShow()) {
        const char* refusal = _isLoading ? "Ad {0} is already in loading state." : "Ad {0} is already loaded.";
        DebugLog::Warning(Engine::Format(refusal, _configType));
        return false;
    }
    // An ad that is being shown has still to report, which it does in the next frame.
    if (_rewardedAd) Engine::Loop::Post(this, [replaced = _rewardedAd] {});
    _rewardedAd = std::make_shared<Online::RewardedAd>(_client, _adKey);
    Listen(*_rewardedAd);
    _rewardedAd->Load();
    _isLoading = true;
    return true;
}

// An ads client may call on any thread, so all that follows is posted.
void RewardedAdContext::Listen(Online::RewardedAd& ad) {
    ad.Loaded.Add(this, [this] {
        Engine::Loop::Post(this, [this] {
            _isLoading = false;
            _adLoaded.Execute(this);
        });
    });
    ad.FailedToLoad.Add(this, [this, &ad](const std::string& error, const std::string& response) {
        DebugLog::Warning(LogCtg::Ad, Engine::Format("Load error string: {0}\nResponse info: {1}", error, response));
        Engine::Loop::Post(this, [this] { _isLoading = false; });
        PostEnd(ad, _adFailedToLoad);
    });
    ad.UserEarnedReward.Add(this, [this, &ad] { PostEnd(ad, _adFinished); });
    ad.Closed.Add(this, [this, &ad] { PostEnd(ad, _adClosed); });
    ad.FailedToShow.Add(this, [this, &ad](const std::string& message) {
        DebugLog::Warning(LogCtg::Ad, Engine::Format("{0}: Ad failed to show {1} with message: {2}",
                                                     Engine::TypeName(typeid(ad)), _configType, message));
        PostEnd(ad, _adFailedToShow);
    });
}

// A listener may preload the next ad at once; only the one that ended is dropped.
void RewardedAdContext::PostEnd(const Online::RewardedAd& ad, Command& command) {
    Engine::Loop::Post(this, [this, &command, ended = Engine::Ref(&ad)] {
        command.Execute(this);
        if (ended.Get() == _rewardedAd.get()) _rewardedAd.reset();
    });
}

}
