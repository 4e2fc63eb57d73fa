/*
 * Loads the item catalog, the colour presets, the starter kits and the player's items from the
 * backend, and keeps the containers that hold them. Loading runs in two waves: the shared
 * documents first, then the local player's items. Successful answers to loading, buying and
 * equipping end in UpdatePlayerItemContainers, which fills one container per player id. Equip
 * changes gather in _equipCache until a forced one sends them as a single batch. The callbacks are
 * tied to UntilReset, so a reset cuts off answers still under way.
 */
#include "game/data/items/items_data_context_base.h"

#include "game/core/logging/debug_log.h"
#include "game/data/account/user_data_context.h"
#include "game/data/rewards/color_palette_data_context.h"
#include "game/data/store/balance_values_data_context.h"
#include "platform/base/json/reader.h"
#include "platform/base/log.h"
#include "platform/base/text.h"

namespace GameCore::DataContexts::Items {

using Backend::BackendError;
using Backend::BackendResponseType;
using Backend::ResultCode;
using Logging::DebugLog;
using Logging::LogCtg;

// Logged for a refused load of the user data as well as for both equipment requests, so the text
// alone does not tell which of the three was refused.
constexpr const char* EquipRefusal = "Player equip response Code: {0}";

ItemsDataContextBase::ItemsDataContextBase(
    const ColoredConfig& coloredConfig, Backend::Account::IBackendDataLoadProvider& dataLoader,
    IUserDataContext& userCtx, Backend::Catalog::IBackendPlayersProvider& backendPlayersProvider,
    Backend::Store::IBackendStoreProvider& storeProvider, UserItems::IBalanceValuesDataContext& balanceValuesCtx,
    Backend::Catalog::IBackendColorProvider& backendColorProvider, IColorPaletteDataContext& paletteCtx)
    : _balanceValuesCtx(balanceValuesCtx),
      _paletteCtx(paletteCtx),
      _dataLoader(dataLoader),
      _userCtx(userCtx),
      _playersProvider(backendPlayersProvider),
      _storeProvider(storeProvider),
      _colorProvider(backendColorProvider) {
    // The limits are read once, here. None and ExtraSlot get no entry, and ColoredLimitReached
    // takes a category without an entry as already at its limit.
    const auto& limits = coloredConfig->SameTimeColoredLimit;
    _colorLimit = {{ItemCategoryType::PrimaryWeapon, limits.PrimaryWeaponLimit},
                   {ItemCategoryType::SecondaryWeapon, limits.SecondaryWeaponLimit},
                   {ItemCategoryType::Avatar, limits.AvatarLimit},
                   {ItemCategoryType::Ship, limits.ShipLimit}};
}

// A failed request counts as done, so the context ends loaded with whatever arrived.
Engine::Routine ItemsDataContextBase::OnInitializeProcess() {
    while (!_paletteCtx.IsInitialized() || !_paletteCtx.IsLoaded()) co_await Engine::NextFrame();
    co_await WaitFor(_balanceValuesCtx);
    // Must exist before the catalog request goes out, because ReadItemCatalog fills this very
    // container.
    _commonItems = CreateCommonContainer();

    PendingAnswers answers;
    const auto request = [&](void (ItemsDataContextBase::*load)(Engine::Callback<>, Engine::Callback<>)) {
        // Expect comes before the load, so an answer given during the call itself is already being
        // waited for. One callback serves both outcomes, since either of them ends the wait.
        const Engine::Callback<> done = answers.Expect();
        (this->*load)(done, done);
    };
    // None of these four needs another's result, so they go out without waiting in between. The
    // player's items come only after them, when the catalog has been read.
    request(&ItemsDataContextBase::LoadCommonItemCatalog);
    request(&ItemsDataContextBase::LoadCommonColorPresetCatalog);
    request(&ItemsDataContextBase::LoadCommonItemKitCatalog);
    request(&ItemsDataContextBase::CheckKitAvailability);
    co_await answers;

    _pendingColors.clear();
    _colorCache.clear();
    // ResetPlayerEquipment files this container under the local id. Without that step the answer
    // to LoadUserData would create a second container for the player, and _userItems would stay
    // empty.
    _userItems = CreatePlayerContainer();
    ResetPlayerEquipment();
    request(&ItemsDataContextBase::LoadUserData);
    co_await answers;
}

void ItemsDataContextBase::OnReset() {
    _colorPresets.clear();
    _playerContainers.clear();
    _pendingColors.clear();
    _colorCache.clear();
    _commonKits.clear();
    _userItemKit.reset();
}

void ItemsDataContextBase::LoadCommonDocument(const char* key, const char* refusalWarning,
                                              void (ItemsDataContextBase::*read)(Json::Reader&),
                                              Engine::Callback<> complete, Engine::Callback<> failed) {
    // The document is read only on success, but complete runs either way. It tells the caller that
    // an answer came, not that there is new data.
    const auto onAnswer = [=, this](const std::string& data, ResultCode code) {
        Json::Reader reader(data);
        if (code == ResultCode::Success)
            Engine::Guarded([&] { (this->*read)(reader); });
        else
            DebugLog::WarningFormat(LogCtg::BackEnd, refusalWarning, code);
        complete();
    };
    const auto onFailure = [failed](BackendResponseType type, BackendError code) {
        DebugLog::ErrorFormat(LogCtg::BackEnd, "Error|| Type: {0} Code:{1}", type, code);
        failed();
    };
    _dataLoader.LoadInternalCommonData(key, {UntilReset(), onAnswer}, {UntilReset(), onFailure});
}

bool ItemsDataContextBase::OpenObject(Json::Reader& reader) {
    if (reader.Read() && reader.TokenType() == Json::Token::StartObject) return true;
    DebugLog::Warning(LogCtg::Data, "Invalid json data format");
    return false;
}

void ItemsDataContextBase::LoadCommonItemCatalog(Engine::Callback<> complete, Engine::Callback<> failed) {
    LoadCommonDocument(ItemsKey, "ItemCatalog warning. Code: {0}", &ItemsDataContextBase::ReadItemCatalog, complete,
                       failed);
}

void ItemsDataContextBase::ReadItemCatalog(Json::Reader& reader) {
    // A null document is passed over in silence and leaves the catalog as it was; OpenObject would
    // log a warning for it.
    if (reader.Read() && reader.TokenType() != Json::Token::Null) _commonItems->Deserialize(reader);
}

void ItemsDataContextBase::LoadUserData(Engine::Callback<> complete, Engine::Callback<> failed) {
    const auto onAnswer = [this, complete](const std::string& data, ResultCode code) {
        TakeItemsAnswer(data, code, EquipRefusal);
        // Runs once the containers are up to date, and before UserDataLoaded, which is raised for
        // a refusal too and carries its code.
        complete();
        UserDataLoaded(code);
    };
    const auto onFailure = [this, failed](BackendResponseType type, BackendError code) {
        failed();
        UserDataFailed(type, code);
    };
    // The request is an object with a single member, named after the player's id and holding null.
    // The account info must be present by now.
    _playersProvider.PlayerRequest("{\"" + _userCtx.AccountInfo()->IdStg() + "\":null}", {UntilReset(), onAnswer},
                                   {UntilReset(), onFailure});
}

void ItemsDataContextBase::TakeItemsAnswer(const std::string& data, ResultCode code, const char* refusalWarning) {
    if (code == ResultCode::Success)
        UpdatePlayerItemContainers(data);
    else
        DebugLog::WarningFormat(LogCtg::BackEnd, refusalWarning, code);
}

// A broken answer is logged; whoever waits for it still hears that it came.
void ItemsDataContextBase::UpdatePlayerItemContainers(const std::string& jsonString) {
    Json::Reader reader(jsonString);
    const auto readPlayer = [&](const std::string& name) {
        // Member names are player ids in hexadecimal: "1F" is player 31. A name that does not
        // parse costs only that one player.
        const auto playerId = Engine::ParseInteger<uint64_t>(name, 16);
        if (!playerId) return DebugLog::Warning(LogCtg::Data, "Skipped the items of an invalid player id: " + name);
        // A player not met before gets a container even if the value is null, so later lookups
        // find an empty one instead of none.
        if (!_playerContainers.Contains(*playerId)) _playerContainers.Add(*playerId, CreatePlayerContainer());
        // The temporary shared_ptr keeps the container alive while it reads, even if its entry
        // leaves the map meanwhile.
        if (reader.TokenType() != Json::Token::Null)
            std::shared_ptr(_playerContainers.At(*playerId))->Deserialize(reader);
        // Raised player by player. If a later member breaks the reading, the players before it
        // have already been updated and announced.
        PlayerItemsUpdated(*playerId);
    };
    Engine::Guarded([&] {
        if (OpenObject(reader)) reader.ForEachMember(readPlayer);
    });
}

Backend::BackendApiResponseFailed ItemsDataContextBase::OnResponseFailed() {
    return {UntilReset(), [this](BackendResponseType type, BackendError code) {
                ResponseFailed(type, code);
                DebugLog::ErrorFormat("{0} || {1}", type, code);
            }};
}

ItemsDataContextBase::ItemPtr ItemsDataContextBase::FindItem(const Interfaces::IItemsContainer* container,
                                                             const std::string& categoryKey,
                                                             const std::string& itemKey) {
    // A null container, an unknown category and an unknown key all end in null, so callers need
    // only one check.
    const auto* collector = container ? container->Categories().Find(categoryKey) : nullptr;
    ItemPtr item;
    if (collector) (*collector)->TryGetItem(itemKey, item);
    return item;
}

ItemsDataContextBase::ItemPtr ItemsDataContextBase::FindUserItem(const std::string& categoryKey,
                                                                 const std::string& itemKey) const {
    std::shared_ptr<Interfaces::IUserItemsContainer> container;
    return TryGetPlayerContext(LocalUserId(), container) ? FindItem(container.get(), categoryKey, itemKey) : nullptr;
}

bool ItemsDataContextBase::TryGetPlayerContext(uint64_t playerId,
                                               std::shared_ptr<Interfaces::IUserItemsContainer>& context) const {
    const auto* found = _playerContainers.Find(playerId);
    context = found ? *found : nullptr;
    return found != nullptr;
}

void ItemsDataContextBase::MakeTransactionRequest(const Transactions& transactions) {
    if (transactions.empty()) return;
    const auto onAnswer = [this, transactions](const std::string& data, ResultCode code) {
        // Published for a refused answer too, and before the items are updated: whoever needs the
        // new items should wait for TransactionResponseComplete.
        _receivedProductTransition.SetValueAndForceNotify(transactions);
        TakeItemsAnswer(data, code, "Player transition response Code: {0}");
        TransactionResponseComplete(code);
    };
    _storeProvider.ProductsTransactionRequest(transactions, {UntilReset(), onAnswer}, OnResponseFailed());
}

uint64_t ItemsDataContextBase::LocalUserId() const { return _userCtx.AccountInfo() ? _userCtx.AccountInfo()->Id() : 0; }

// The slots belong to the player's container, so the pointer is good only while that lives.
// ResetPlayerEquipment lets go of the containers.
const UserItems::EquipmentSlots* ItemsDataContextBase::FindEquipment(uint64_t playerId) const {
    std::shared_ptr<Interfaces::IUserItemsContainer> container;
    return TryGetPlayerContext(playerId, container) ? &container->UserEquipment().Slots() : nullptr;
}

void ItemsDataContextBase::ResetPlayerEquipment() {
    _playerContainers.clear();
    // The same container goes back in, with its items intact; only the other players are
    // forgotten. Before the first initialization there is none, and the map stays empty.
    if (_userItems) _playerContainers.Add(LocalUserId(), _userItems);
}

void ItemsDataContextBase::EquipItem(uint8_t slotId, uint8_t category, uint8_t localIdx, bool force) {
    EquipItem(slotId, GetCategoryKey(category), GetProductKey(category, localIdx), force);
}

void ItemsDataContextBase::EquipItem(uint8_t slotId, const std::string& categoryKey, const std::string& productKey,
                                     bool force) {
    // A blank key is logged, but the change still joins the batch.
    if (Engine::IsBlank(productKey))
        DebugLog::WarningFormat("Selected item Id {0} in slot {1} is has no product key", productKey, slotId);
    AddToInventoryRequestCache(slotId, productKey, categoryKey);
    if (force) MakeEquipRequest();
}

void ItemsDataContextBase::AddToInventoryRequestCache(uint8_t slotId, const std::string& productKey,
                                                      const std::string& categoryKey) {
    const Backend::Catalog::ItemEquipInfo change{slotId, categoryKey, productKey};
    // For a slot other than 0, a different change takes the place of the waiting one: item A and
    // then item B for slot 2 leave just B. Changes for slot 0 replace nothing and line up in
    // order.
    const auto superseded = std::ranges::find_if(
        _equipCache, [&](const auto& other) { return slotId != 0 && other.SlotId == slotId && other != change; });
    if (superseded == _equipCache.end())
        _equipCache.push_back(change);
    else
        *superseded = change;
}

void ItemsDataContextBase::MakeEquipRequest() {
    if (_equipCache.empty()) return;
    // Emptied before sending, so changes made while the request is under way form the next batch.
    // The copy lets the answer say which changes it belongs to.
    const EquipChanges sent = std::exchange(_equipCache, {});
    const auto onAnswer = [this, sent](const std::string& data, ResultCode code) {
        // Comes before the items are updated, as with purchases; EquipmentComplete follows the
        // update.
        _receivedEquipmentResponse.SetValueAndForceNotify(sent);
        TakeItemsAnswer(data, code, EquipRefusal);
        EquipmentComplete(code);
    };
    _playersProvider.EquipRequest(sent, {UntilReset(), onAnswer}, OnResponseFailed());
}

void ItemsDataContextBase::PlayersEquipmentRequest(const std::vector<uint64_t>& playerIds) {
    if (playerIds.empty()) return DebugLog::Warning("Ids array is empty");
    std::vector<std::string> texts;
    // Hexadecimal, matching how UpdatePlayerItemContainers reads the ids in the answer: 255 goes
    // out as "FF".
    for (const uint64_t id : playerIds) texts.push_back(Engine::ToText(id, "X"));
    const auto onAnswer = [this](const std::string& data, ResultCode code) {
        TakeItemsAnswer(data, code, EquipRefusal);
        EquipmentDataLoaded(code);
    };
    _playersProvider.PlayersEquippedRequest(texts, {UntilReset(), onAnswer}, OnResponseFailed());
}

}
