// The ad unit of each place that offers a rewarded video.
#pragma once

#include "game/backend/services/ads/ads_manager.h"
#include "game/core/config/config.h"
#include "platform/base/ordered_map.h"
#include "platform/base/stored.h"

namespace GameCore::Ads::Configs {

struct AdConfigInfo {
    STORED_FIELDS(AppKeyAndroid, AppKeyIos)

    std::string AppKeyAndroid;
    std::string AppKeyIos;
};

class GameAdsConfig : public Configuration::GameConfigBase {
public:
    STORED_FIELDS(Settings)

    Engine::OrderedMap<AdConfigType, AdConfigInfo> Settings;
};

}
