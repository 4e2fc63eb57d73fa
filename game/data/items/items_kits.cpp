// The items context's starter kits.
#include "game/core/logging/debug_log.h"
#include "game/data/items/items_data_context_base.h"
#include "platform/base/json/reader.h"
#include "platform/base/log.h"
#include "platform/base/text.h"

namespace GameCore::DataContexts::Items {

using Backend::ResultCode;
using Logging::DebugLog;
using Logging::LogCtg;

namespace {

// None, with a log line, for a record that does not fit.
std::optional<ItemKit> ReadKit(const Json::Value& record) {
    ItemKit kit;
    const bool sound = Engine::Guarded([&] {
        // A missing amount leaves 0. The bounds are those of uint16_t, so the cast loses nothing.
        if (const Json::Value* money = record.FindIgnoringCase("Money"))
            kit.Money = static_cast<uint16_t>(money->AsInteger(0, UINT16_MAX));
        const Json::Value* items = record.FindIgnoringCase("Items");
        // A kit without items still counts as a kit. A key that cannot be converted, though,
        // rejects the whole record.
        if (!items || items->IsNull()) return;
        for (const Json::Value& key : items->Items()) kit.Items.push_back(key.AsString());
    });
    return sound ? std::optional(kit) : std::nullopt;
}

}

void ItemsDataContextBase::LoadCommonItemKitCatalog(Engine::Callback<> complete, Engine::Callback<> failed) {
    // The event comes before the caller's callback, and only if the request itself fails. A
    // refusal is logged and ends in complete, without an event.
    const auto onFailure = [this, failed] {
        CommonItemKitFailed();
        failed();
    };
    LoadCommonDocument(ItemKitKey, "ItemKitCatalog warning. Code: {0}", &ItemsDataContextBase::ReadKitCatalog, complete,
                       {this, onFailure});
}

void ItemsDataContextBase::ReadKitCatalog(Json::Reader& reader) {
    // Tested before clearing, so a document of the wrong shape keeps the kits loaded earlier and
    // raises no event.
    if (!OpenObject(reader)) return;
    _commonKits.clear();
    reader.ForEachMember([&](const std::string& key) {
        // A member that is no object, or whose record does not fit, is left out; the others still
        // load.
        if (reader.TokenType() != Json::Token::StartObject) return;
        if (const auto kit = ReadKit(reader.ReadValue())) _commonKits[key] = *kit;
    });
    CommonItemKitLoaded();
}

void ItemsDataContextBase::ReadUserKit(const std::string& data) {
    Json::Reader reader(data);
    std::optional<ItemKit> kit;
    Engine::Guarded([&] { kit = OpenObject(reader) ? ReadKit(reader.ReadValue()) : std::nullopt; });
    // An unreadable kit changes nothing. The scheduled key survives, so SetUserItemKit can be
    // called again.
    if (!kit) return;
    _userItemKit = kit;
    _scheduledKit.clear();
    UserItemKitLoaded();
}

void ItemsDataContextBase::CheckKitAvailability(Engine::Callback<> complete, Engine::Callback<> failed) {
    const auto onAnswer = [this, complete](const std::string& data, ResultCode code) {
        if (code == ResultCode::Success) ReadUserKit(data);
        // Success means that the user has a kit, ItemNotFound that there is none yet. Other codes
        // settle neither, so the flag keeps its value.
        if (code == ResultCode::Success || code == ResultCode::ItemNotFound)
            _isFirstEnter = code == ResultCode::ItemNotFound;
        complete();
    };
    _dataLoader.CheckAvailableItemKit(ItemKitKey, {UntilReset(), onAnswer}, OnKitRequestFailed(failed));
}

bool ItemsDataContextBase::SetUserItemKit(Engine::Callback<> complete, Engine::Callback<> failed) {
    if (_userItemKit) {
        DebugLog::WarningFormat(LogCtg::BackEnd, "User already has start ItemKit {0}",
                                "GameCore.DataContexts.Items.ItemKit");
        return false;
    }
    if (Engine::IsBlank(_scheduledKit)) {
        DebugLog::Warning(LogCtg::BackEnd, "Scheduled ItemKit can not be null");
        return false;
    }

    const auto onAnswer = [this, complete, failed](const std::string& data, ResultCode code) {
        if (code == ResultCode::Success) ReadUserKit(data);
        // The kit decides, not the code: a Success whose data could not be read ends in failed as
        // well.
        if (_userItemKit) return complete();
        UserItemKitFailed();
        failed();
    };
    _dataLoader.SetFirstEnterItemKit(ItemKitKey, _scheduledKit, {UntilReset(), onAnswer}, OnKitRequestFailed(failed));
    return true;
}

// Serves both the check and the setting of the kit, so UserItemKitFailed can follow either
// request.
Backend::BackendApiResponseFailed ItemsDataContextBase::OnKitRequestFailed(Engine::Callback<> failed) {
    return {UntilReset(), [this, failed](Backend::BackendResponseType, Backend::BackendError) {
                DebugLog::Error("Refresh User ItemKit Failed");
                UserItemKitFailed();
                failed();
            }};
}

}
