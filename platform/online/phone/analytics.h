// Stands in for an analytics service: events become lines of "analytics.log" in the profile and go nowhere else.
#pragma once

#include <fstream>
#include <optional>
#include <string>

#include "platform/base/enum_names.h"
#include "platform/base/event.h"
#include "platform/base/json/value.h"

namespace Online {

enum class AdAction { Show, FailedShow };
ENUM_NAMES(AdAction, Show, FailedShow)

class Analytics : public Engine::Tracked {
public:
    struct Purchase {
        std::string Currency;
        std::int32_t Cents = 0;
        std::string ItemType;
        std::string ItemId;
        std::string CartType;
        std::string Receipt;  // Neither this nor the signature is logged: together they are worth the goods.
        std::string Signature;
    };

    // Only a digest is logged, since a player's id is also the way into the account.
    void SetCustomUserId(const std::string& userId);
    void Initialize();

    // The levels of `name` are separated by ":".
    void DesignEvent(const std::string& name, std::optional<float> value = {});
    void AdEvent(AdAction action, const std::string& adType, const std::string& network, const std::string& placement);
    void ResourceSinkEvent(const std::string& currency, float amount, const std::string& itemType,
                           const std::string& itemId);
    void BusinessEvent(const Purchase& purchase);

    Engine::Event<const Json::Value&> Recorded;

    int CriticalFpsThreshold = 20;
    int CriticalFpsSubmitSeconds = 1;

private:
    void Record(Json::Value event);

    std::string _user;
    std::ofstream _log;
};

}  // namespace Online
