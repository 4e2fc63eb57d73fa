// Everything about items that the screens and the match can ask: the catalog, what the player owns and has equipped,
// purchases, recolouring and the starter kit.
#pragma once

#include "game/backend/store_providers.h"
#include "game/data/data_context.h"
#include "game/data/items/equipment_source.h"
#include "game/data/items/model/i_item_collector.h"
#include "platform/rx/property.h"

namespace GameCore::DataContexts::Items {

// Players are named by their account ids.
class IEquipmentDataContext : public IEquipmentSource<uint64_t> {
public:
    using EquipChanges = std::vector<Backend::Catalog::ItemEquipInfo>;

    Backend::Catalog::PlayerUpdateComplete PlayerItemsUpdated;
    // The answer to PlayersEquipmentRequest.
    Backend::Catalog::PlayerResponseComplete EquipmentDataLoaded;
    // The answer to an equip.
    Backend::Catalog::PlayerResponseComplete EquipmentComplete;
    // Of either of those, or of a transaction.
    Backend::BackendFailureEvent ResponseFailed;

    virtual uint64_t LocalUserId() const = 0;
    // The last equip request that was answered, whatever the answer; set before EquipmentComplete.
    virtual const Rx::ReadOnlyReactiveProperty<EquipChanges>& ReceivedEquipmentResponse() const = 0;

    // Without `force`, the change waits for the next call that has it.
    virtual void EquipItem(uint8_t slotId, uint8_t category, uint8_t localIdx, bool force) = 0;
    virtual void EquipItem(uint8_t slotId, const std::string& categoryKey, const std::string& productKey,
                           bool force) = 0;
    virtual void PlayersEquipmentRequest(const std::vector<uint64_t>& playerIds) = 0;
    // Forgets every player but the local one.
    virtual void ResetPlayerEquipment() = 0;

    template <class T, class Filter>
    int GetEquipment(uint64_t playerId, Filter filter, std::vector<std::shared_ptr<T>>& resultBuffer) const {
        return GetItems(playerId, filter, resultBuffer);
    }
    template <class T, class FilterOrCategory>
    bool TryGetEquipmentItem(uint64_t playerId, FilterOrCategory wanted, std::shared_ptr<T>& item) const {
        return TryGetFirstItem<T>(playerId, wanted, item);
    }
};

class IEquipmentDataProvider : public virtual IEquipmentDataContext {};

class IEquipmentContainerProvider {
public:
    virtual ~IEquipmentContainerProvider() = default;
    // Empty, over the current catalog.
    virtual std::shared_ptr<Interfaces::IUserItemsContainer> CreateContainer() = 0;
};

class ITransitionDataContext {
public:
    using Transactions = std::vector<Backend::Catalog::TransactionData>;

    virtual ~ITransitionDataContext() = default;

    Backend::Catalog::PlayerResponseComplete TransactionResponseComplete;

    // The last request that was answered, whatever the answer; set before TransactionResponseComplete.
    virtual const Rx::ReadOnlyReactiveProperty<Transactions>& ReceivedProductTransition() const = 0;
    virtual void MakeTransactionRequest(const Transactions& transactions) = 0;
};

class IItemsDataContext : public virtual IDataContext,
                          public virtual IEquipmentDataContext,
                          public ITransitionDataContext {
public:
    Backend::Catalog::PlayerResponseComplete UserDataLoaded;
    Backend::BackendFailureEvent UserDataFailed;

    // For bots.
    virtual const std::vector<ColorPreset>& ColorPresets() const = 0;
    // The catalog, and the local player's items. Both are made anew at every load, and null before the first.
    virtual std::shared_ptr<Interfaces::IItemsContainer> GetCommonContext() const = 0;
    virtual std::shared_ptr<Interfaces::IUserItemsContainer> GetUserContext() const = 0;
    virtual void LoadUserData(Engine::Callback<> complete = {}, Engine::Callback<> failed = {}) = 0;

    // The local player's item, when it is a TItem.
    template <class TItem>
    bool TryGetItem(const std::string& categoryKey, const std::string& itemKey, std::shared_ptr<TItem>& item) const {
        item = std::dynamic_pointer_cast<TItem>(FindUserItem(categoryKey, itemKey));
        return item != nullptr;
    }

protected:
    virtual ItemPtr FindUserItem(const std::string& categoryKey, const std::string& itemKey) const = 0;
};

// Picks are scheduled one by one and sent together. Until the answer comes, they are shown over the stored colours.
class IColoredDataContext {
public:
    virtual ~IColoredDataContext() = default;

    Engine::Event<Backend::ResultCode> UserColorChangedComplete;
    Engine::Event<> UserColorChangedFailed;
    Engine::Event<Backend::ResultCode> UserColorResetComplete;
    Engine::Event<> UserColorResetFailed;

    // As the player sees them; for an item that is not owned, over the catalog's.
    virtual bool TryGetUserItemColors(const std::string& categoryKey, const std::string& productKey,
                                      ColorMap& colors) const = 0;
    virtual bool TryGetCommonItemColors(const std::string& categoryKey, const std::string& productKey,
                                        ColorMap& colors) const = 0;
    virtual bool TryGetRecoloredPart(const std::string& categoryKey, const std::string& productKey,
                                     ::Common::RecolorTag tag, ColoredPartProperty& part) const = 0;
    // True refuses the pick: `limitValue` other parts of the item have that colour already.
    virtual bool ColoredLimitReached(const std::string& categoryKey, const std::string& productKey,
                                     ::Common::RecolorTag tag, const std::string& paletteKey, int colorIdx,
                                     uint16_t& limitValue) const = 0;

    virtual void ScheduleColorChange(const std::string& categoryKey, const std::string& productKey,
                                     ::Common::RecolorTag coloredTag, const std::string& paletteKey, int colorIdx) = 0;
    virtual void ColorChangeRequest() = 0;
    virtual void ItemColorResetRequest(const std::string& categoryKey, const std::string& itemKey) = 0;
    virtual bool ItemHasDefaultColors(const std::string& categoryKey, const std::string& productKey) const = 0;
    // Drops the item's picks.
    virtual void ResetItemColorCache(const std::string& categoryKey, const std::string& productKey) = 0;
};

// A new player's choice of a starter kit.
class IFirstEnterItemsContext {
public:
    virtual ~IFirstEnterItemsContext() = default;

    Engine::Event<> CommonItemKitLoaded;
    Engine::Event<> UserItemKitLoaded;
    Engine::Event<> CommonItemKitFailed;
    // Also for a choice that the backend refused.
    Engine::Event<> UserItemKitFailed;

    // The player had no kit when the data loaded.
    virtual bool IsFirstEnter() const = 0;
    virtual const std::optional<ItemKit>& UserItemKit() const = 0;
    virtual const Engine::OrderedMap<std::string, ItemKit>& CommonItemKits() const = 0;

    virtual void LoadCommonItemKitCatalog(Engine::Callback<> complete = {}, Engine::Callback<> failed = {}) = 0;
    virtual void ScheduleUserItemKit(const std::string& itemsKitKey) = 0;
    // False when nothing was sent, and so nothing will be heard: there is no choice, or the player has a kit.
    virtual bool SetUserItemKit(Engine::Callback<> complete = {}, Engine::Callback<> failed = {}) = 0;
    virtual void CheckKitAvailability(Engine::Callback<> complete = {}, Engine::Callback<> failed = {}) = 0;
    virtual void ClearEnter() = 0;
};

}
