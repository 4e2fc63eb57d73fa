// Makes the bots as strong as the room's real players. Every value is drawn from a noise that the room's name seeds, so
// all clients arrive at the same bots without exchanging them.
#pragma once

#include "game/data/items/i_items_data_context.h"
#include "game/network/session/session_controller.h"
#include "platform/base/noise.h"
#include "platform/di/life_cycle.h"

namespace GameCore::DataContexts::SessionEquipment {

// The item levels of one category among the real players.
struct BotItemCoefInfo {
    BotItemCoefInfo(float min = 0, float max = 0, float avg = 0) : Min(min), Avg(avg), Max(max) {}

    float Min, Avg, Max;
};

class IBotCalculationListener {
public:
    virtual ~IBotCalculationListener() = default;

    Engine::Event<> Calculated;

    virtual bool IsCalculated() const = 0;
    // In [0, 1], for a bot and a purpose; the other three turn such a number into a choice.
    virtual float GenerateCoef01(int id, int offset) const = 0;
    virtual float GenerateBotItemLvl(float coef, Items::ItemCategoryType category) const = 0;
    virtual std::string GenerateBotItemKey(float coef, Items::ItemCategoryType category) const = 0;
    virtual Items::ColorPreset GenerateBotPreset(float coef) const = 0;
};

namespace Impl {

class BotCalculationContext final : public Engine::Tracked,
                                    public Network::Sessions::Interfaces::IBotCalculationProvider,
                                    public IBotCalculationListener,
                                    public Di::IDisposable,
                                    public Di::IInitializable {
public:
    using ItemCategoryType = Items::ItemCategoryType;

    // The weight of a weapon that no real player carries.
    static constexpr float WeaponDefaultPriority = 0.15f;
    static constexpr float NoiseScale = 312.312f;

    BotCalculationContext(Network::Sessions::Interfaces::ISessionController& sessionController,
                          Items::IEquipmentDataProvider& equipmentProvider, Items::IItemsDataContext& itemsContext,
                          Network::Interfaces::ICommonEventChannel& eventChannel);

    void Initialize() override;
    void Dispose() override;

    void CalculateBotItemLvl() override;
    bool IsCalculated() const override { return !_botCoefDictionary.empty(); }
    float GenerateCoef01(int id, int offset) const override;
    float GenerateBotItemLvl(float coef, ItemCategoryType category) const override;
    std::string GenerateBotItemKey(float coef, ItemCategoryType category) const override;
    Items::ColorPreset GenerateBotPreset(float coef) const override;

    // Publishes the table. A match does not need this, as each client calculates its own.
    void Send();

private:
    struct Priority {
        std::string key;
        float value = 0;
    };

    void BuildPriorities(ItemCategoryType category);
    BotItemCoefInfo MeasurePlayers(ItemCategoryType category);
    void OnBalanceReceived(std::optional<uint8_t> subCode, MessagePack::Reader& reader, Network::UserId sender);

    Network::Sessions::Interfaces::ISessionController& _sessionController;
    Items::IEquipmentDataProvider& _equipmentProvider;
    Items::IItemsDataContext& _itemsContext;
    Network::Interfaces::ICommonEventChannel& _eventChannel;
    Engine::Noise2D _noise;
    std::shared_ptr<Items::Interfaces::IItemsContainer> _commonItems;

    Engine::OrderedMap<ItemCategoryType, BotItemCoefInfo> _botCoefDictionary;
    // The keys of the weapons that the real players carry.
    std::vector<std::string> _weaponPriorityList;
    Engine::OrderedMap<ItemCategoryType, Priority> _categoryToMaxPriority;
    Engine::OrderedMap<ItemCategoryType, std::vector<Priority>> _categoryToListPriority;
};

}
}
