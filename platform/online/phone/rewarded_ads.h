// Stands in for the phone's rewarded videos: an ad loads in a frame and counts as watched as soon as it is shown.
#pragma once

#include <string>

#include "platform/base/event.h"

namespace Online {

class Ads : public Engine::Tracked {
public:
    // Answers on a later frame.
    void Initialize(Engine::Callback<> initialized);

    bool FailsToLoad = false;
    bool FailsToShow = false;
    bool ClosesUnwatched = false;
};

// Good for one showing. The events come on a later frame than the request.
class RewardedAd : public Engine::Tracked {
public:
    RewardedAd(const Ads& ads, std::string unitId) : _ads(ads), _unitId(std::move(unitId)) {}

    void Load();
    bool IsLoaded() const { return _loaded; }
    void Show();

    Engine::Event<> Loaded;
    Engine::Event<const std::string&, const std::string&> FailedToLoad;  // The error, and what was asked for.
    Engine::Event<> UserEarnedReward;
    Engine::Event<> Closed;
    Engine::Event<const std::string&> FailedToShow;

private:
    const Ads& _ads;
    std::string _unitId;
    bool _loaded = false;
};

}  // namespace Online
