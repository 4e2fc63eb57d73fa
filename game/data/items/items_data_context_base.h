// The data context that owns all items: the catalog, and the items of the local player and of those met in a match.
// Which categories there are is left to the concrete context. Answers that arrive after a reset are dropped.
#pragma once

#include "game/backend/account_providers.h"
#include "game/backend/resource_data.h"
#include "game/data/items/i_items_data_context.h"

namespace GameCore::DataContexts {
class IUserDataContext;
}

namespace GameCore::DataContexts::Items {

class IColorPaletteDataContext;

namespace UserItems {
class IBalanceValuesDataContext;
}

// Implements the whole item interface except for four hooks, through which a concrete context
// supplies its categories, its product keys and its container classes. The collaborators are held
// by reference and must outlive the context.
class ItemsDataContextBase : public DataContextBase,
                             public IItemsDataContext,
                             public IColoredDataContext,
                             public IFirstEnterItemsContext {
public:
    using ColoredConfig = Configuration::Config<Backend::BackendData::ResourceData::GameColoredConfiguration>;

    static constexpr const char* ItemsKey = "Items";
    // Names the catalog of kits, and is also passed along when the user's own kit is checked or
    // set.
    static constexpr const char* ItemKitKey = "ItemKit";
    static constexpr const char* ColorPresetsKey = "BotColors";

    ItemsDataContextBase(const ColoredConfig& coloredConfig, Backend::Account::IBackendDataLoadProvider& dataLoader,
                         IUserDataContext& userCtx, Backend::Catalog::IBackendPlayersProvider& backendPlayersProvider,
                         Backend::Store::IBackendStoreProvider& storeProvider,
                         UserItems::IBalanceValuesDataContext& balanceValuesCtx,
                         Backend::Catalog::IBackendColorProvider& backendColorProvider,
                         IColorPaletteDataContext& paletteCtx);

    const std::vector<ColorPreset>& ColorPresets() const final { return _colorPresets; }
    // Null until initialization has created the container. Each initialization makes a new one, so
    // a pointer kept across a reset shows the old catalog.
    std::shared_ptr<Interfaces::IItemsContainer> GetCommonContext() const final { return _commonItems; }
    std::shared_ptr<Interfaces::IUserItemsContainer> GetUserContext() const final { return _userItems; }
    // complete also runs when the backend refuses; failed runs only when the request itself fails.
    void LoadUserData(Engine::Callback<> complete = {}, Engine::Callback<> failed = {}) final;

    // Null for a player whose items have not been received.
    const UserItems::EquipmentSlots* FindEquipment(uint64_t playerId) const final;
    // 0 while there is no account info.
    uint64_t LocalUserId() const final;
    // Has no value until the first equip answer. Then it holds the batch that the answer was for,
    // whether accepted or refused.
    const Rx::ReadOnlyReactiveProperty<EquipChanges>& ReceivedEquipmentResponse() const final {
        return _receivedEquipmentResponse;
    }
    // Turns the category and index into keys through the two hooks, then does the same as the
    // overload below.
    void EquipItem(uint8_t slotId, uint8_t category, uint8_t localIdx, bool force) final;
    // Without force the change only waits in the cache. The next forced call sends everything
    // gathered so far, its own change included.
    void EquipItem(uint8_t slotId, const std::string& categoryKey, const std::string& productKey, bool force) final;
    void PlayersEquipmentRequest(const std::vector<uint64_t>& playerIds) final;
    void ResetPlayerEquipment() final;

    const Rx::ReadOnlyReactiveProperty<Transactions>& ReceivedProductTransition() const final {
        return _receivedProductTransition;
    }
    void MakeTransactionRequest(const Transactions& transactions) final;

    // Includes the player's unsaved picks, and falls back on the catalog's colours if the player
    // has no coloured item under this key. False when no colours result.
    bool TryGetUserItemColors(const std::string& categoryKey, const std::string& productKey,
                              ColorMap& colors) const final;
    // The catalog's colours alone, without any picks.
    bool TryGetCommonItemColors(const std::string& categoryKey, const std::string& productKey,
                                ColorMap& colors) const final;
    // Looks at the player's item and the picks, never at the catalog. On false, part is reset to a
    // default value.
    bool TryGetRecoloredPart(const std::string& categoryKey, const std::string& productKey, ::Common::RecolorTag tag,
                             ColoredPartProperty& part) const final;
    // Tells whether giving this part the colour would put it on more parts of the item than the
    // category allows. Also true, with limitValue 0, for an unknown item or a category without a
    // limit.
    bool ColoredLimitReached(const std::string& categoryKey, const std::string& productKey, ::Common::RecolorTag tag,
                             const std::string& paletteKey, int colorIdx, uint16_t& limitValue) const final;
    void ScheduleColorChange(const std::string& categoryKey, const std::string& productKey,
                             ::Common::RecolorTag coloredTag, const std::string& paletteKey, int colorIdx) final;
    void ColorChangeRequest() final;
    void ItemColorResetRequest(const std::string& categoryKey, const std::string& itemKey) final;
    bool ItemHasDefaultColors(const std::string& categoryKey, const std::string& productKey) const final;
    // Drops the item's picks locally; nothing is sent.
    void ResetItemColorCache(const std::string& categoryKey, const std::string& productKey) final;

    bool IsFirstEnter() const final { return _isFirstEnter; }
    // Empty until the backend has delivered a readable kit.
    const std::optional<ItemKit>& UserItemKit() const final { return _userItemKit; }
    const Engine::OrderedMap<std::string, ItemKit>& CommonItemKits() const final { return _commonKits; }
    void LoadCommonItemKitCatalog(Engine::Callback<> complete = {}, Engine::Callback<> failed = {}) final;
    // Only remembers the key. SetUserItemKit sends it, and the key is cleared once a user kit has
    // been read.
    void ScheduleUserItemKit(const std::string& itemsKitKey) final { _scheduledKit = itemsKitKey; }
    // True means that the request went out, not that the kit was granted. On false neither
    // callback is called.
    bool SetUserItemKit(Engine::Callback<> complete = {}, Engine::Callback<> failed = {}) final;
    void CheckKitAvailability(Engine::Callback<> complete = {}, Engine::Callback<> failed = {}) final;
    void ClearEnter() final { _isFirstEnter = false; }

protected:
    // On false, context is set to null, whatever it held before.
    bool TryGetPlayerContext(uint64_t playerId, std::shared_ptr<Interfaces::IUserItemsContainer>& context) const;

    virtual std::string GetCategoryKey(uint8_t category) const = 0;
    // EquipItem passes the category as the first argument, not an equipment slot.
    virtual std::string GetProductKey(uint8_t slotId, uint8_t localIdx) const = 0;
    // Both factories are first called from OnInitializeProcess and not from the constructor, so an
    // override may rely on a fully built object.
    virtual std::shared_ptr<Interfaces::IItemsContainer> CreateCommonContainer() = 0;
    // Called for the local player at each initialization, and for any other player when first
    // named in an answer.
    virtual std::shared_ptr<Interfaces::IUserItemsContainer> CreatePlayerContainer() = 0;

    UserItems::IBalanceValuesDataContext& _balanceValuesCtx;
    IColorPaletteDataContext& _paletteCtx;

private:
    using ColorChangeInfo = Backend::Catalog::ColorChangeInfo;

    std::string ContextNamePath() const final { return "DATA_CONTEXT/COMMON_DATA_BASE"; }
    Engine::Routine OnInitializeProcess() final;
    void OnReset() final;
    // Searches the container filed under the local id, so it finds nothing after a reset until
    // ResetPlayerEquipment has filed it again.
    ItemPtr FindUserItem(const std::string& categoryKey, const std::string& itemKey) const final;

    static ItemPtr FindItem(const Interfaces::IItemsContainer* container, const std::string& categoryKey,
                            const std::string& itemKey);
    // Puts the reader on the document's first token, and warns unless that opens an object.
    static bool OpenObject(Json::Reader& reader);
    // Shared path of the catalog, preset and kit documents. refusalWarning is kept as a bare
    // pointer until the answer comes, so it must be a literal or live as long.
    void LoadCommonDocument(const char* key, const char* refusalWarning,
                            void (ItemsDataContextBase::*read)(Json::Reader&), Engine::Callback<> complete,
                            Engine::Callback<> failed);
    void LoadCommonItemCatalog(Engine::Callback<> complete, Engine::Callback<> failed);
    void ReadItemCatalog(Json::Reader& reader);
    // Applies an answer that carries items, or logs the refusal and leaves the items untouched.
    void TakeItemsAnswer(const std::string& data, Backend::ResultCode code, const char* refusalWarning);
    void UpdatePlayerItemContainers(const std::string& jsonString);
    Backend::BackendApiResponseFailed OnResponseFailed();

    void AddToInventoryRequestCache(uint8_t slotId, const std::string& productKey, const std::string& categoryKey);
    void MakeEquipRequest();

    void LoadCommonColorPresetCatalog(Engine::Callback<> complete, Engine::Callback<> failed);
    void ReadColorPresets(Json::Reader& reader);
    bool TryGetColorCode(const std::string& palette, int idx, std::string& code) const;
    void LayPicksOver(const std::string& categoryKey, const std::string& productKey, ColorMap& colors) const;
    Backend::BackendApiResponseFailed OnColorRequestFailed(const char* error, Engine::Event<>& failed);

    void ReadKitCatalog(Json::Reader& reader);
    void ReadUserKit(const std::string& data);
    Backend::BackendApiResponseFailed OnKitRequestFailed(Engine::Callback<> failed);

    Backend::Account::IBackendDataLoadProvider& _dataLoader;
    IUserDataContext& _userCtx;
    Backend::Catalog::IBackendPlayersProvider& _playersProvider;
    Backend::Store::IBackendStoreProvider& _storeProvider;
    Backend::Catalog::IBackendColorProvider& _colorProvider;

    std::shared_ptr<Interfaces::IItemsContainer> _commonItems;
    // The same object as the local player's entry in _playerContainers, so an update through the
    // map is visible here.
    std::shared_ptr<Interfaces::IUserItemsContainer> _userItems;
    Engine::OrderedMap<uint64_t, std::shared_ptr<Interfaces::IUserItemsContainer>> _playerContainers;

    // Equip changes waiting for a forced one.
    EquipChanges _equipCache;
    Rx::ReactiveProperty<EquipChanges> _receivedEquipmentResponse{Rx::NoValue};
    Rx::ReactiveProperty<Transactions> _receivedProductTransition{Rx::NoValue};

    // The picks not yet sent, and those not yet answered.
    std::vector<ColorChangeInfo> _pendingColors;
    // Colour lookups lay these over the stored colours. A pick enters both lists at once, but
    // stays here after it has been sent.
    std::vector<ColorChangeInfo> _colorCache;
    // How many parts of one item may share a colour, by category.
    Engine::OrderedMap<ItemCategoryType, uint16_t> _colorLimit;
    std::vector<ColorPreset> _colorPresets;

    Engine::OrderedMap<std::string, ItemKit> _commonKits;
    std::optional<ItemKit> _userItemKit;
    std::string _scheduledKit;
    // True after the backend has answered that the user has no kit yet, until ClearEnter or a
    // later check that finds one.
    bool _isFirstEnter = false;
};

}
