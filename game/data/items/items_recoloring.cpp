// The items context's colours: the player's picks, and the bots' presets.
#include "game/core/logging/debug_log.h"
#include "game/data/items/items_data_context_base.h"
#include "game/data/rewards/color_palette_data_context.h"
#include "platform/base/json/reader.h"

namespace GameCore::DataContexts::Items {

using Backend::ResultCode;
using ::Common::RecolorTag;
using Logging::DebugLog;

namespace {

// The predicate refers to both strings instead of copying them, so they must outlive it. Its uses
// here are over before the calling method returns.
auto IsPickFor(const std::string& categoryKey, const std::string& productKey) {
    return [&](const Backend::Catalog::ColorChangeInfo& pick) {
        return pick.CategoryKey == categoryKey && pick.ProductKey == productKey;
    };
}

// Overwrites colors in either case, leaving it empty on false. True means that the item is of a
// coloured kind, even if its map is empty; a null item gives false.
bool CopyColors(const std::shared_ptr<Interfaces::IItemBase>& item, ColorMap& colors) {
    const auto* colored = dynamic_cast<const Interfaces::IColoredItem*>(item.get());
    colors = colored ? colored->Colors() : ColorMap();
    return colored != nullptr;
}

ColorMap ReadOutfitPart(const Json::Value& part) {
    ColorMap colors;
    if (!part.IsObject()) return colors;
    for (const auto& [name, code] : part.Members()) {
        const auto tag = Engine::ParseEnum<RecolorTag>(name);
        // Unknown part names and values that are not strings are skipped, and the rest of the
        // outfit part is kept.
        if (tag && code.IsString()) colors[*tag] = {{}, -1, code.AsString()};
    }
    return colors;
}

}

bool ItemsDataContextBase::TryGetColorCode(const std::string& palette, int idx, std::string& code) const {
    const auto* codes = _paletteCtx.CommonColorPalettes().Find(palette);
    // Both ends are checked: with three codes, 0 to 2 are known, while -1 and 3 are not and leave
    // the code empty.
    const bool known = codes && idx >= 0 && idx < std::ssize(*codes);
    code = known ? (*codes)[idx] : "";
    return known;
}

// Later picks win.
void ItemsDataContextBase::LayPicksOver(const std::string& categoryKey, const std::string& productKey,
                                        ColorMap& colors) const {
    // Goes through _colorCache and not _pendingColors, so a pick that is sent but not yet answered
    // still shows.
    for (const ColorChangeInfo& pick : _colorCache) {
        std::string code;
        // A pick whose palette or index is unknown is passed over, and the colour beneath it
        // stays.
        if (!IsPickFor(categoryKey, productKey)(pick) || !TryGetColorCode(pick.Palette, pick.ColorIdx, code)) continue;
        colors[static_cast<RecolorTag>(pick.ColoredPartIdx)] = {pick.Palette, pick.ColorIdx, code};
    }
}

bool ItemsDataContextBase::TryGetCommonItemColors(const std::string& categoryKey, const std::string& productKey,
                                                  ColorMap& colors) const {
    return CopyColors(FindItem(_commonItems.get(), categoryKey, productKey), colors);
}

bool ItemsDataContextBase::TryGetUserItemColors(const std::string& categoryKey, const std::string& productKey,
                                                ColorMap& colors) const {
    // The catalog is asked only if the player has no such item or it is not of a coloured kind.
    // This way picks can be shown on an item that the player does not own.
    if (!CopyColors(FindItem(_userItems.get(), categoryKey, productKey), colors) &&
        !TryGetCommonItemColors(categoryKey, productKey, colors))
        return false;
    LayPicksOver(categoryKey, productKey, colors);
    // Picks may have filled an empty map, so this is tested last.
    return !colors.empty();
}

bool ItemsDataContextBase::TryGetRecoloredPart(const std::string& categoryKey, const std::string& productKey,
                                               RecolorTag tag, ColoredPartProperty& part) const {
    ColorMap colors;
    // The result can be ignored, because a miss leaves the map empty and the picks are laid over
    // that. For an item the player lacks, only picked parts are found.
    CopyColors(FindItem(_userItems.get(), categoryKey, productKey), colors);
    LayPicksOver(categoryKey, productKey, colors);
    part = colors.Contains(tag) ? colors.At(tag) : ColoredPartProperty();
    return colors.Contains(tag);
}

bool ItemsDataContextBase::ColoredLimitReached(const std::string& categoryKey, const std::string& productKey,
                                               RecolorTag tag, const std::string& paletteKey, int colorIdx,
                                               uint16_t& limitValue) const {
    const ItemPtr item = FindItem(_commonItems.get(), categoryKey, productKey);
    // At is sure to find the category, since FindItem has just found the item in it.
    const uint16_t* limit =
        item ? _colorLimit.Find(ItemCategoryType{_commonItems->Categories().At(categoryKey)->CategoryId()}) : nullptr;
    limitValue = limit ? *limit : 0;
    // Without a limit to check against, the answer is that no further part may take the colour.
    if (!limit) return true;

    ColorMap colors;
    TryGetUserItemColors(categoryKey, productKey, colors);
    const auto isPicked = [&](const ColoredPartProperty& color) {
        return color.Palette() == paletteKey && color.ColorIdx() == colorIdx;
    };
    // The part already wears this colour, so choosing it again adds nothing and is allowed even at
    // the limit.
    if (colors.Contains(tag) && isPicked(colors.At(tag))) return false;
    // The part itself is not among those counted, after the check above. With a limit of 2, one
    // other part in this colour gives 1 >= 2, so the pick is allowed; two give 2 >= 2, and the
    // limit is reached.
    return std::ranges::count_if(colors, isPicked, &ColorMap::value_type::second) >= limitValue;
}

// The cache keeps a superseded pick: the newer one lies over it.
void ItemsDataContextBase::ScheduleColorChange(const std::string& categoryKey, const std::string& productKey,
                                               RecolorTag coloredTag, const std::string& paletteKey, int colorIdx) {
    // Checked first, so a pick from a palette the user lacks is neither shown nor sent.
    if (!_paletteCtx.UserHas(paletteKey))
        return DebugLog::Warning("Palette " + paletteKey + " does not belong to user");

    const ColorChangeInfo pick{categoryKey, productKey, static_cast<int>(coloredTag), paletteKey, colorIdx};
    const auto earlier = std::ranges::find_if(_pendingColors, [&](const ColorChangeInfo& other) {
        return other.ProductKey == productKey && other.ColoredPartIdx == pick.ColoredPartIdx;
    });
    if (earlier != _pendingColors.end() && (earlier->Palette != paletteKey || earlier->ColorIdx != colorIdx))
        _pendingColors.erase(earlier);
    // The pick goes into both lists: this one is what ColorChangeRequest sends, the other is what
    // the colour lookups show.
    _pendingColors.push_back(pick);
    _colorCache.push_back(pick);
}

void ItemsDataContextBase::ColorChangeRequest() {
    if (_pendingColors.empty()) return DebugLog::Warning("Color changed list is empty");
    const auto onAnswer = [this](const std::string& data, ResultCode code) {
        if (code == ResultCode::Success) UpdatePlayerItemContainers(data);
        // Comes after the stored colours are updated and before the event, so listeners read the
        // backend's colours. After a refusal, lookups fall back on the stored ones.
        _colorCache.clear();
        UserColorChangedComplete(code);
    };
    // The exchange empties the pending list as the request goes out, so a second call without new
    // picks sends nothing and only warns.
    _colorProvider.ColorChangeRequest(
        std::exchange(_pendingColors, {}), {UntilReset(), onAnswer},
        OnColorRequestFailed("Color change failed Type: {0} Code: {1}", UserColorChangedFailed));
}

// Leaves the local picks alone; they still cover the reset colours until ResetItemColorCache or a
// colour change answer removes them.
void ItemsDataContextBase::ItemColorResetRequest(const std::string& categoryKey, const std::string& itemKey) {
    const auto onAnswer = [this](const std::string& data, ResultCode code) {
        if (code == ResultCode::Success) UpdatePlayerItemContainers(data);
        UserColorResetComplete(code);
    };
    _colorProvider.ColorResetRequest(
        categoryKey, itemKey, {UntilReset(), onAnswer},
        OnColorRequestFailed("Color reset failed Type: {0} Code: {1}", UserColorResetFailed));
}

// Keeps a reference to the event and the bare pointer to the text, so both must live until the
// answer. The callers pass the context's events and literals.
Backend::BackendApiResponseFailed ItemsDataContextBase::OnColorRequestFailed(const char* error,
                                                                             Engine::Event<>& failed) {
    return {UntilReset(), [error, &failed](Backend::BackendResponseType type, Backend::BackendError code) {
                DebugLog::ErrorFormat(error, type, code);
                failed();
            }};
}

// Both lists have to be cleaned: a pick left in the cache would still be shown, and one left
// pending would still be sent.
void ItemsDataContextBase::ResetItemColorCache(const std::string& categoryKey, const std::string& productKey) {
    std::erase_if(_colorCache, IsPickFor(categoryKey, productKey));
    std::erase_if(_pendingColors, IsPickFor(categoryKey, productKey));
}

bool ItemsDataContextBase::ItemHasDefaultColors(const std::string& categoryKey, const std::string& productKey) const {
    const auto isOwnPick = IsPickFor(categoryKey, productKey);
    // Any unsaved pick counts as a change, even one that equals the default colour.
    if (std::ranges::any_of(_colorCache, isOwnPick) || std::ranges::any_of(_pendingColors, isOwnPick)) return false;
    const auto item =
        std::dynamic_pointer_cast<Interfaces::IUserColoredItem>(FindItem(_userItems.get(), categoryKey, productKey));
    // Also false if the player has no such item, or one that is not a coloured user item.
    return item && item->HasDefaultColors();
}

void ItemsDataContextBase::LoadCommonColorPresetCatalog(Engine::Callback<> complete, Engine::Callback<> failed) {
    LoadCommonDocument(ColorPresetsKey, "ColorPresetCatalog warning. Code: {0}",
                       &ItemsDataContextBase::ReadColorPresets, complete, failed);
}

void ItemsDataContextBase::ReadColorPresets(Json::Reader& reader) {
    if (!OpenObject(reader)) return;
    // Reached only if the document opens as an object; otherwise the earlier presets stay.
    _colorPresets.clear();
    reader.ForEachMember([&](const std::string&) {
        const Json::Value group = reader.ReadValue();
        // An object is reported, while other values that are no array are skipped without a word.
        // Either way the remaining groups are still read.
        if (group.IsObject()) DebugLog::Warning(Logging::LogCtg::Data, "Color Presets invalid format");
        if (!group.IsArray()) return;
        for (const Json::Value& preset : group.Items()) {
            if (!preset.IsObject()) continue;
            // The order has to follow the members of ColorPreset: avatar, ship, primary weapon,
            // secondary weapon. All four have the same type, so a swap would compile and dress the
            // wrong part.
            _colorPresets.push_back({ReadOutfitPart(preset["Avatar"]), ReadOutfitPart(preset["Ship"]),
                                     ReadOutfitPart(preset["PrimaryWeapon"]),
                                     ReadOutfitPart(preset["SecondaryWeapon"])});
        }
    });
}

}
