/*
 * Keeps one rewarded ad context for each ad place and passes its events on as the manager's own,
 * with the place as their argument. Initialize comes first: the contexts are made in the client's
 * callback, and until then the queries and ShowRewardedVideo return false, while a preload also
 * logs a warning. After that, calls look up the place's context and leave the work to it.
 */
#include "game/backend/services/ads/ads_manager.h"

#include "game/backend/services/ads/game_ads_config.h"
#include "game/backend/services/ads/rewarded_ad_context.h"
#include "game/core/logging/debug_log.h"
#include "platform/assets/registry.h"
#include "platform/base/format.h"
#include "platform/online/phone/rewarded_ads.h"

namespace GameCore::Ads {

using namespace Logging;

namespace Configs {
REGISTER_TYPE(GameAdsConfig)
}

namespace {

// A new place has to be added here, or CreateContext refuses it, and also needs its own call in
// Initialize.
bool IsAdPlace(AdConfigType type) { return type == AdConfigType::DoubleReward || type == AdConfigType::DailyReward; }

}

AdsManager::AdsManager(Configuration::Config<Configs::GameAdsConfig> config, Online::Ads& client)
    : _config(config.Value()), _client(client) {}

void AdsManager::Initialize() {
    _client.Initialize({this, [this] {
                            CreateContext(AdConfigType::DailyReward);
                            CreateContext(AdConfigType::DoubleReward);
                        }});
}

// Ends the lifetime that the subscriptions are tied to. The contexts themselves stay registered.
void AdsManager::Dispose() { _disposable.EndLife(); }

void AdsManager::CreateContext(AdConfigType place) {
    if (!IsAdPlace(place))
        return DebugLog::Warning(Engine::Format("Trying to create rewarded AD context with wrong AD type {0}", place));
    const Configs::AdConfigInfo* info = _config.Settings.Find(place);
    // A place without settings gets no context, and the other places go on working.
    if (!info) return DebugLog::Warning(Engine::Format("Can`t find ad info for key {0}.", place));

    const auto context = _registeredAds[place] =
        std::make_shared<RewardedAdContext>(place, info->AppKeyAndroid, _client);
    const auto forward = [&](Rx::Observable<IAdContext*> stream, Engine::Event<AdConfigType>& event) {
        // The subscription outlives this call, so it refers to the event itself, which is a member
        // of the manager, and not to anything local.
        stream.Subscribe(_disposable, [&event](IAdContext* ad) { event(ad->ConfigType()); });
    };
    forward(context->WhenLoaded(), AdLoaded);
    forward(context->WhenClosed(), RewardedVideoClosed);
    forward(context->WhenFinished(), RewardedVideoFinished);
    forward(context->WhenFailedToLoad(), AdFailedToLoad);
    forward(context->WhenFailedToShow(), AdFailedToShow);
}

// The map keeps the ownership; the pointer is null for a place that has no context.
RewardedAdContext* AdsManager::Find(AdConfigType place) const {
    const auto found = _registeredAds.find(place);
    return found == _registeredAds.end() ? nullptr : found->second.get();
}

bool AdsManager::IsLoading(AdConfigType configType) const {
    const RewardedAdContext* context = Find(configType);
    return context && context->IsLoading();
}

bool AdsManager::CheckRewardedCanShow(AdConfigType adConfigType) const {
    const RewardedAdContext* context = Find(adConfigType);
    return context && context->CanShow();
}

bool AdsManager::ShowRewardedVideo(AdConfigType rewardedAdType) {
    // The check comes first because it also proves that the context exists; without it, Find could
    // return null here.
    return CheckRewardedCanShow(rewardedAdType) && Find(rewardedAdType)->Show();
}

bool AdsManager::RequestAdPreload(AdConfigType adConfigType) {
    if (RewardedAdContext* context = Find(adConfigType)) return context->Load();
    // Tells two cases apart: a real ad place that has no context, as before Initialize has
    // finished or without settings, and a type that is no ad place at all.
    DebugLog::Warning(Engine::Format(IsAdPlace(adConfigType)
                                         ? "Trying to load unregistered Ad type {0}"
                                         : "Trying to preload rewarded AD with undefined AD type {0}",
                                     adConfigType));
    return false;
}

}
