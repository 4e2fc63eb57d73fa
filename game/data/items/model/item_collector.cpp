/*
 * Reads the parts that item records of different kinds have in common, and answers which classes
 * an item type derives from. ReadCategory walks a category's JSON object and hands each key to the
 * collector's callback while the reader stands on the record. The callback then uses the enum,
 * price and colour readers on that same reader, so the order of reading is the order of the
 * document. Bad colour entries are logged and skipped, whereas an unknown enum name throws and
 * gives up its record.
 */
#include "game/data/items/model/item_collector.h"

#include <cxxabi.h>

#include "game/core/logging/debug_log.h"
#include "platform/base/json/reader.h"
#include "platform/base/log.h"
#include "platform/base/text.h"

namespace GameCore::DataContexts::Items {

using Logging::DebugLog;
using Logging::LogCtg;

int64_t ItemRecordReader::ReadEnumValue(Json::Reader& reader, const Engine::EnumTable& names) {
    // A number is returned as it stands, without a check that the table has a name for it.
    if (reader.TokenType() == Json::Token::Integer) return reader.Value().AsInt64();
    const std::string& name = reader.Value().AsString();
    if (const auto value = names.Find(name, true)) return *value;
    throw Engine::ArgumentError("Requested value '" + name + "' was not found.");
}

PriceMap ItemRecordReader::DeserializeUpgradePrice(Json::Reader& reader) {
    PriceMap prices;
    if (reader.TokenType() != Json::Token::StartObject) return prices;
    reader.ForEachMember([&](const std::string& name) {
        prices.Add(name, Utility::Balance::ProgressionPropertyUtils::DeserializeValueProperty(name, reader));
    });
    return prices;
}

ColorMap ItemRecordReader::DeserializeColors(Json::Reader& reader) const {
    ColorMap colors;
    if (reader.TokenType() != Json::Token::StartObject) return colors;
    reader.ForEachMember([&](const std::string& name) {
        const auto tag = Engine::ParseInteger<uint8_t>(name);
        // Read before the tag is checked, so the entry's value is consumed even when the entry is
        // then skipped.
        const auto color = ReadColor(reader);
        // If a tag comes twice, the first colour stays and the second is logged.
        if (tag && color && !colors.Contains(::Common::RecolorTag{*tag}))
            colors.Add(::Common::RecolorTag{*tag}, *color);
        else
            DebugLog::Warning(LogCtg::Data, "Skipped an invalid colour at " + reader.Path());
    });
    return colors;
}

std::optional<ColoredPartProperty> ItemRecordReader::ReadColor(Json::Reader& reader) const {
    std::string palette;
    // Outside every palette, so a known palette with no ColorIdx in the record yields no colour.
    int64_t index = -1;
    const auto readMember = [&](const std::string& name) {
        if (name == "Palette")
            palette = reader.Value().IsNull() ? "" : reader.Value().AsString();
        else if (name == "ColorIdx")
            index = reader.Value().AsInt64();
        else
            DebugLog::Warning(LogCtg::Data, "Color info on backend contains unhandled data by key " + name);
    };
    if (reader.TokenType() == Json::Token::StartObject) reader.ForEachMember(readMember);

    const std::vector<std::string>* codes = _commonColorPalettes.Find(palette);
    // A palette with 3 codes takes indexes 0 to 2; -1 or 3 gives no colour. For an unknown palette
    // the index cannot be checked, so it is kept as read and the part gets DefaultColorCode.
    if (codes && (index < 0 || index >= std::ssize(*codes))) return std::nullopt;
    return ColoredPartProperty(palette, static_cast<int>(index), codes ? (*codes)[index] : DefaultColorCode);
}

void ItemRecordReader::ReadCategory(Json::Reader& reader, const std::function<void(const std::string&)>& readItem) {
    if (reader.TokenType() != Json::Token::StartObject)
        return DebugLog::Warning(LogCtg::Data, "Database item category invalid format");
    // The callback runs during the walk, so it may capture the reader by reference.
    reader.ForEachMember([&](const std::string& itemKey) {
        // One unreadable record must not cost the items after it.
        if (reader.TokenType() != Json::Token::Null) Engine::Guarded([&] { readItem(itemKey); });
    });
}

void ItemRecordReader::ReportMissingCommonItem(const std::string& itemKey) {
    DebugLog::DebugThrow(Engine::InvalidOperationError(Engine::Format("Common item not found for {0}", itemKey)));
}

// The language can test an object's class but not a class's bases, so this walks the compiler's own type records.
bool ItemRecordReader::Derives(const std::type_info& type, const std::type_info& base) {
    // A type counts as derived from itself, which also ends the recursion.
    if (type == base) return true;
    // This record describes a class with exactly one base that is public and not virtual.
    if (const auto* single = dynamic_cast<const abi::__si_class_type_info*>(&type))
        return Derives(*single->__base_type, base);
    // This one covers the other classes with bases, including a lone virtual base: ItemBase, with
    // its virtual IItemBase, lands here. A class without bases matches neither cast and gives
    // false.
    const auto* several = dynamic_cast<const abi::__vmi_class_type_info*>(&type);
    if (!several) return false;
    const auto* bases = several->__base_info;
    return std::any_of(bases, bases + several->__base_count,
                       [&](const auto& entry) { return Derives(*entry.__base_type, base); });
}

}
