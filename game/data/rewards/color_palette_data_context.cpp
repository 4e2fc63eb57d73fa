/*
 * Holds the palette catalog and the palettes that the player owns, and buys new ones in batches.
 * Scheduling a purchase puts the palette in a cache that counts as owned at once, while the
 * request is sent later. An answer that carries a readable list of owned palettes replaces the old
 * list and empties the cache; a failed purchase takes its own palettes out of the cache again.
 * Listeners learn of the results through the complete and failed events.
 */
#include "game/data/rewards/color_palette_data_context.h"

#include <algorithm>

#include "game/core/logging/debug_log.h"
#include "game/data/account/authorization_data_context.h"
#include "game/data/backend_documents.h"
#include "platform/base/json/reader.h"
#include "platform/base/json/records.h"

namespace GameLayer::DataContexts {

using namespace GameCore::Backend;
using namespace GameCore::DataContexts;
using namespace GameCore::Logging;

// What was scheduled for one account must not be sent for the next.
void ColorPaletteDataContext::OnReset() {
    _commonColorPalettes.clear();
    _userColorPalettes.clear();
    _userCachePalettes.clear();
    _transitions.clear();
}

Engine::Routine ColorPaletteDataContext::OnInitializeProcess() {
    // Neither document is requested before this wait is over.
    co_await WaitFor(_authorization);
    // Cleared before the requests go out, because their callbacks are what sets the flags.
    _commonIsLoaded = _userIsLoaded = false;
    LoadCommonPaletteCatalog({UntilReset(), [this] { _commonIsLoaded = true; }});
    // Passed for both success and failure, so _userIsLoaded means that the request was answered,
    // not that palettes arrived.
    const Engine::Callback<> ownedAnswered(UntilReset(), [this] { _userIsLoaded = true; });
    LoadUserPaletteCatalog(ownedAnswered, ownedAnswered, false);
}

void ColorPaletteDataContext::LoadCommonPaletteCatalog(Engine::Callback<> answered) {
    const auto received = [this, answered](const std::string& text, ResultCode code) {
        if (CheckDocumentCode("PaletteCatalog", code)) ReadCatalog(text);
        // Runs whatever the code and the text were, so an unreadable catalog still counts as
        // answered.
        answered();
    };
    const auto failed = [this, answered] {
        CommonColorPalettesUpdateFailed();
        answered();
    };
    _dataLoader.LoadInternalCommonData(PalettesKey, {this, received}, OnAnyFailure({this, failed}));
}

void ColorPaletteDataContext::ReadCatalog(const std::string& text) {
    const auto read = [this](Json::Reader& reader) {
        const Json::Value document = reader.ReadValue();
        if (document.Members().empty()) DebugLog::Warning(LogCtg::Data, "Color Palette invalid format");
        // Filled on the side and moved in at the end, so an exception on the way leaves the old
        // catalog in place.
        Items::ColorPalettes palettes;
        for (const auto& [key, colors] : document.Members()) {
            // A member that is no array is passed over and gets no entry, not even an empty one.
            if (colors.IsArray()) Json::Populate(colors, palettes[key]);
        }
        _commonColorPalettes = std::move(palettes);
    };
    if (TryReadDocument(text, read)) CommonColorPalettesUpdateComplete();
}

void ColorPaletteDataContext::LoadUserPaletteCatalog(Engine::Callback<> complete, Engine::Callback<> failed, bool) {
    const auto fail = [this, failed] {
        UserColorPalettesUpdateFailed();
        failed();
    };
    const auto received = [this, complete, fail](const std::string& text, ResultCode code) {
        // An unreadable document is treated like a refused request, so an answer leads to either
        // complete or failed, not both.
        if (code != ResultCode::Success || !TryReadOwned(text)) return fail();
        complete();
    };
    _dataLoader.LoadUserReadOnlyData(PalettesKey, {UntilReset(), received}, OnAnyFailure({this, fail}));
}

bool ColorPaletteDataContext::TryReadOwned(const std::string& text) {
    const auto read = [this](Json::Reader& reader) {
        _userColorPalettes =
            Json::FromValue<GameCore::DataContexts::Store::PalettesSerializeObj>(reader.ReadValue()).Palettes;
    };
    if (!TryReadDocument(text, read)) return false;
    // The list from the backend now decides what is owned. The cache has to be empty before the
    // event, or listeners could see a palette twice in UserColorPalettes.
    _userCachePalettes.clear();
    UserColorPalettesUpdateComplete();
    return true;
}

const std::vector<std::string>& ColorPaletteDataContext::UserColorPalettes() const {
    // The joined list is rebuilt on each call in one shared member, so the returned reference
    // shows the new content after the next call; copy it to keep it.
    _multipleUserPalettes = _userColorPalettes;
    _multipleUserPalettes.insert(_multipleUserPalettes.end(), _userCachePalettes.begin(), _userCachePalettes.end());
    return _multipleUserPalettes;
}

bool ColorPaletteDataContext::UserHas(const std::string& paletteKey) const {
    return std::ranges::count(_userColorPalettes, paletteKey) + std::ranges::count(_userCachePalettes, paletteKey) > 0;
}

void ColorPaletteDataContext::SchedulePurchasePalette(const std::string& paletteKey, const std::string& currencyKey,
                                                      int price) {
    // Scheduling the same palette again before the request is sent adds no second purchase, and
    // the first currency and price stay.
    if (std::ranges::count(_transitions, paletteKey, &Catalog::TransactionData::ProductKey) == 0)
        _transitions.push_back({PalettesKey, paletteKey, currencyKey, price, 0, false});
    // Checked apart from the transitions, which are already empty while a request is under way and
    // the cache still holds its palettes.
    if (std::ranges::count(_userCachePalettes, paletteKey) == 0) _userCachePalettes.push_back(paletteKey);
}

void ColorPaletteDataContext::PurchasePaletteRequest() {
    if (_transitions.empty()) return;
    // Taken out before sending, so a palette scheduled during the request goes into the next batch
    // and none is sent twice.
    const Transactions batch = std::exchange(_transitions, {});
    const auto answered = [this, batch](const std::string& text, ResultCode code) {
        // Published for failed answers too, and before the complete or failed event.
        _receivedTransition.SetValueAndForceNotify(batch);
        if (code != ResultCode::Success || !TryReadOwned(text)) return FailPurchase(batch);
        // By now TryReadOwned has replaced the owned list, so the event carries the new one.
        PurchasePaletteComplete(code, UserColorPalettes());
    };
    _colorProvider.MakePurchasePaletteRequest(batch, {UntilReset(), answered},
                                              OnAnyFailure({this, [this, batch] { FailPurchase(batch); }}));
}

void ColorPaletteDataContext::FailPurchase(const Transactions& batch) {
    // Only this batch is undone: with a cache of A, B and C and a batch of A and B, C stays.
    // Palettes in the owned list are not touched.
    for (const Catalog::TransactionData& purchase : batch) std::erase(_userCachePalettes, purchase.ProductKey);
    PurchasePaletteFailed();
}

}
