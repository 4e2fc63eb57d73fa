// The configuration and the tables that go with the backend's data.
#pragma once

#include "game/backend/products.h"
#include "game/core/config/config.h"
#include "game/settings/data/resources_data_base.h"

namespace Engine {
class Sprite;
}

namespace GameCore::Backend::BackendData {

// How a bundle of the store is shown.
struct BundleProductInfo {
    STORED_FIELDS(Name, BundleType, Description, Icon, Idx, OrderByIdx)

    std::string Name;
    BackendData::BundleType BundleType = BundleType::Start;
    std::string Description;
    Engine::Ref<Engine::Sprite> Icon;
    std::uint8_t Idx = 0;
    std::uint8_t OrderByIdx = 0;
};

struct CurrencyProductInfo {
    STORED_FIELDS(Key, Description, Icon)

    std::string Key;
    std::string Description;
    Engine::Ref<Engine::Sprite> Icon;
};

namespace ResourceData {

// The backend's names of the player's statistics.
class GameBackendConfiguration : public Configuration::GameConfigBase {
public:
    STORED_FIELDS(LeaderBoardKey, ScoresKey, ExperienceKey, PlayedGamesKey, WinsKey, KillDeathKey)

    std::string LeaderBoardKey;
    std::string ScoresKey;
    std::string ExperienceKey;
    std::string PlayedGamesKey;
    std::string WinsKey;
    std::string KillDeathKey;
};

class GameColoredConfiguration : public Configuration::GameConfigBase {
public:
    // How many parts of one item may share a colour.
    struct ColorLimitData {
        STORED_FIELDS(PrimaryWeaponLimit, SecondaryWeaponLimit, AvatarLimit, ShipLimit)

        std::uint16_t PrimaryWeaponLimit = 0;
        std::uint16_t SecondaryWeaponLimit = 0;
        std::uint16_t AvatarLimit = 0;
        std::uint16_t ShipLimit = 0;
    };

    STORED_FIELDS(SameTimeColoredLimit)

    ColorLimitData SameTimeColoredLimit;
};

// By product key.
class BundleProductsInfoData : public ResourcesSystem::ResourcesDataBase<std::string, BundleProductInfo> {
public:
    const BundleProductInfo* GetInfo(const std::string& key) const { return Find(key); }
};

// The picture of each day's reward.
class DailyRewardsData : public ResourcesSystem::ResourcesDataBase<std::int32_t, Engine::Ref<Engine::Sprite>> {
public:
    Engine::Ref<Engine::Sprite> GetInfo(std::int32_t day) const { return ContainsKey(day) ? (*this)[day] : nullptr; }
};

}
}
