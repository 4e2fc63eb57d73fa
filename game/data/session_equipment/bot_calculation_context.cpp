/*
 * Gives the numbers from which bots are equipped: a level range for each category, and a choice of
 * item, level and colours for a coefficient. Initialize builds the item priorities from the
 * catalog and must come before item keys are drawn. The level table is filled later, either by
 * measuring the real players here or by reading a table that a peer sent, and both ways end by
 * raising Calculated. The generators only read this state, so equal inputs and equal state give
 * equal bots.
 */
#include "game/data/session_equipment/bot_calculation_context.h"

#include "game/network/core/network_buffer_writer.h"
#include "platform/base/text.h"

namespace GameCore::DataContexts::SessionEquipment::Impl {
namespace {

using ::Common::Network::EventCode;
using Items::ItemCategoryType;

// MeasurePlayers fills the table for these categories, and OnBalanceReceived rejects a payload
// that names a different one.
constexpr std::array BotCategories{ItemCategoryType::Avatar, ItemCategoryType::PrimaryWeapon,
                                   ItemCategoryType::SecondaryWeapon, ItemCategoryType::Ship};

// Hashes the units at even and odd places into two sums, then joins them. The arithmetic is
// unsigned, so overflow wraps in the same way on every client. For "A" the first sum becomes 5381
// * 33 ^ 65 = 177636 and the second stays 5381.
int32_t RoomSeed(std::string_view roomName) {
    uint32_t sums[2] = {5381, 5381};
    const std::u16string units = Engine::ToUtf16(roomName);
    for (size_t at = 0; at < units.size() && units[at] != 0; ++at) sums[at % 2] = sums[at % 2] * 33 ^ units[at];
    return static_cast<int32_t>(sums[0] + sums[1] * 1566083941u);
}

bool IsWeapon(ItemCategoryType category) {
    return category == ItemCategoryType::PrimaryWeapon || category == ItemCategoryType::SecondaryWeapon;
}

float ReadLevel(MessagePack::Reader& reader) {
    const float level = reader.ReadSingle();
    // The test is negated so that NaN, which fails every comparison, is rejected too. The upper
    // bound keeps a level within uint16_t, to which BotEquipmentContext converts the result.
    if (!(level >= 0 && level <= UINT16_MAX))
        throw Engine::InvalidDataError("The bot balance holds an impossible level.");
    return level;
}

}

// The session id and the catalog are read once, here. A session that gets its id later would not
// change the noise, and a null catalog shows only when Initialize throws.
BotCalculationContext::BotCalculationContext(Network::Sessions::Interfaces::ISessionController& sessionController,
                                             Items::IEquipmentDataProvider& equipmentProvider,
                                             Items::IItemsDataContext& itemsContext,
                                             Network::Interfaces::ICommonEventChannel& eventChannel)
    : _sessionController(sessionController),
      _equipmentProvider(equipmentProvider),
      _itemsContext(itemsContext),
      _eventChannel(eventChannel),
      _noise(RoomSeed(sessionController.SessionId())),
      _commonItems(itemsContext.GetCommonContext()) {}

void BotCalculationContext::Initialize() {
    _eventChannel.AddHandler(EventCode::BotBalance, Network::HandlerSystem::ChannelEventHandler<>::Create(
                                                        this, &BotCalculationContext::OnBalanceReceived));
    // Priorities depend on the catalog alone, so one build serves each later calculation. What the
    // players carry is weighed in GenerateBotItemKey.
    for (const ItemCategoryType category : BotCategories) BuildPriorities(category);
}

// With the table empty, IsCalculated gives false again.
void BotCalculationContext::Dispose() {
    _botCoefDictionary.clear();
    _weaponPriorityList.clear();
    _categoryToMaxPriority.clear();
    _categoryToListPriority.clear();
}

// When no item has any priority, the first counts as the top one.
void BotCalculationContext::BuildPriorities(ItemCategoryType category) {
    if (!_commonItems) throw Engine::InvalidOperationError("The item catalog is not loaded.");
    std::vector<Priority> priorities;
    for (const auto& item :
         _commonItems->Categories().At(Engine::EnumName(category))->ItemsAs<Items::Interfaces::ICommonItem>()) {
        priorities.push_back({item->Key(), static_cast<float>(item->BotCoef())});
    }
    // The top item is copied out before the list is moved away below. An empty category gets an
    // empty key with priority 0.
    _categoryToMaxPriority[category] =
        priorities.empty() ? Priority() : *std::ranges::max_element(priorities, {}, &Priority::value);
    _categoryToListPriority[category] = std::move(priorities);
}

void BotCalculationContext::CalculateBotItemLvl() {
    _botCoefDictionary.clear();
    // Cleared here and not in MeasurePlayers, because both weapon categories add to this one list.
    _weaponPriorityList.clear();
    for (const ItemCategoryType category : BotCategories) _botCoefDictionary[category] = MeasurePlayers(category);
    Calculated();
}

// A player whose equipment has not arrived counts as level 1.
BotItemCoefInfo BotCalculationContext::MeasurePlayers(ItemCategoryType category) {
    std::vector<uint16_t> levels;
    uint16_t sum = 0;
    for (const Network::UserId user : _sessionController.Users()) {
        if (!_sessionController.IsRealOnlinePlayer(user)) continue;
        std::shared_ptr<Items::Interfaces::IUpgradableUserItem> item;
        _equipmentProvider.TryGetFirstItem(_sessionController.GetAccountId(user), category, item);
        sum += levels.emplace_back(item ? item->Level() : 1);
        // A weapon that several players carry is listed once.
        if (item && IsWeapon(category) && std::ranges::count(_weaponPriorityList, item->Key()) == 0)
            _weaponPriorityList.push_back(item->Key());
    }
    // Without real players there is no lowest level to find and the average would divide by zero,
    // so level 1 stands for all three.
    if (levels.empty()) return {1, 1, 1};
    const auto [lowest, highest] = std::ranges::minmax(levels);
    // The average is an integer division: levels 3, 4 and 4 give 11 / 3 = 3.
    return {static_cast<float>(lowest), static_cast<float>(highest), static_cast<float>(sum / levels.size())};
}

float BotCalculationContext::GenerateCoef01(int id, int offset) const {
    // Moves the noise from [-1, 1] to [0, 1]: -0.5 becomes 0.25.
    return (_noise.At(static_cast<float>(id) * NoiseScale, static_cast<float>(offset) * NoiseScale) + 1) * 0.5f;
}

float BotCalculationContext::GenerateBotItemLvl(float coef, ItemCategoryType category) const {
    const BotItemCoefInfo& levels = _botCoefDictionary.At(category);
    const float range = levels.Max - levels.Min;
    // Equal levels leave nothing to choose, and the division below would be by zero.
    if (range == 0) return levels.Min;
    // With Min 2, Max 10 and Avg 4 the range is 8 and the limit 1 - 2 / 8 = 0.75. A coefficient of
    // 0.5 lies below it and gives 2 + 0.5 * 8 = 6; one of 0.9 is turned into 0.1 and gives 2.8.
    return levels.Min + (coef < 1 - (levels.Avg - levels.Min) / range ? coef : 1 - coef) * range;
}

// The item whose weighted share of the top priority is the smallest that the coefficient does not exceed.
std::string BotCalculationContext::GenerateBotItemKey(float coef, ItemCategoryType category) const {
    if (!Engine::IsDefined(category)) throw Engine::ArgumentError("The value is not an item category.", "category");
    const Priority& top = _categoryToMaxPriority.At(category);
    // The top item starts with share 1, so it is the answer when no smaller share reaches the
    // coefficient. Of equal shares the first in catalog order wins.
    Priority best{top.key, 1};
    for (const auto& [key, priority] : _categoryToListPriority.At(category)) {
        const bool rare = IsWeapon(category) && std::ranges::count(_weaponPriorityList, key) == 0;
        // With a top priority of 10, an item of 6 has share 0.6 and can be drawn for a coefficient
        // up to 0.6. If it is a weapon no real player carries, the share falls to 0.15 * 0.6 =
        // 0.09.
        const float share = top.value > 0 ? (rare ? WeaponDefaultPriority : 1) * priority / top.value : 1;
        if (coef <= share && share < best.value) best = {key, share};
    }
    return best.key;
}

Items::ColorPreset BotCalculationContext::GenerateBotPreset(float coef) const {
    const auto& presets = _itemsContext.ColorPresets();
    // The last index is size - 1, which would wrap around for an empty list. Five presets and a
    // coefficient of 0.6 give 2.4, so index 2.
    return presets.empty() ? Items::ColorPreset()
                           : presets.at(Engine::RoundToInt(static_cast<float>(presets.size() - 1) * coef));
}

void BotCalculationContext::Send() {
    auto& buffer = Network::Buffers::NetworkBufferWriter::GetForShortUse();
    MessagePack::Writer writer(buffer);
    writer.WriteArrayHeader(static_cast<uint32_t>(_botCoefDictionary.size()));
    // The header counts categories, not values. Each category is followed by min, max and avg, the
    // order in which OnBalanceReceived reads them, though the struct stores Avg before Max.
    for (const auto& [category, levels] : _botCoefDictionary)
        writer.WriteAll(category, levels.Min, levels.Max, levels.Avg);
    _eventChannel.SendEventToOther(EventCode::BotBalance, {}, buffer.RawWrittenSegment(), true,
                                   Network::CachingBehaviour::ReplaceRoomCache);
}

// The table changes only once the whole payload has proved sound.
void BotCalculationContext::OnBalanceReceived(std::optional<uint8_t>, MessagePack::Reader& reader, Network::UserId) {
    // Starting from a copy lets a category that the payload leaves out keep its present levels.
    auto table = _botCoefDictionary;
    for (int left = reader.ReadArrayHeader(); left > 0; --left) {
        const auto category = reader.Read<ItemCategoryType>();
        if (std::ranges::count(BotCategories, category) == 0)
            throw Engine::InvalidDataError("The bot balance holds an unknown category.");
        // The braces matter: they make the three reads run from left to right, while the arguments
        // of a call in parentheses have no fixed order.
        table[category] = BotItemCoefInfo{ReadLevel(reader), ReadLevel(reader), ReadLevel(reader)};
    }
    _botCoefDictionary = std::move(table);
    Calculated();
}

}
