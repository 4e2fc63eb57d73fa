/*
 * Answers each ad request through a posted callback, its outcome steered by the public switches of
 * Ads.
 */
#include "platform/online/phone/rewarded_ads.h"

#include "platform/base/loop.h"

namespace Online {

void Ads::Initialize(Engine::Callback<> initialized) { Engine::Loop::Post(this, initialized); }

void RewardedAd::Load() {
    Engine::Loop::Post(this, [this] {
        _loaded = !_ads.FailsToLoad;
        if (_loaded)
            Loaded();
        else
            FailedToLoad("No ad to show", _unitId);
    });
}

void RewardedAd::Show() {
    // Showing uses up the loaded ad at once, even if it then fails, so another Show needs a new
    // Load.
    const bool shown = std::exchange(_loaded, false) && !_ads.FailsToShow;
    Engine::Loop::Post(this, [this, shown] {
        if (!shown) return FailedToShow("The ad could not be played");
        if (!_ads.ClosesUnwatched) UserEarnedReward();
        Closed();
    });
}

}  // namespace Online
