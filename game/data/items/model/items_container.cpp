/*
 * Routes data to the collector of its category, both for the backend's JSON and for single items
 * written by the owner. Categories have to be registered first, since a name that is not found is
 * only logged and its data passed over.
 */
#include "game/data/items/model/items_container.h"

#include "game/core/logging/debug_log.h"
#include "platform/base/json/reader.h"

namespace GameCore::DataContexts::Items {

using Logging::DebugLog;
using Logging::LogCtg;

void ItemsContainer::Deserialize(Json::Reader& jsonReader) {
    if (jsonReader.TokenType() != Json::Token::StartObject)
        return DebugLog::Warning(LogCtg::Data, "Invalid json data format");
    jsonReader.ForEachMember([&](const std::string& name) {
        // An unknown category does not stop the walk, so the categories after it are still read.
        const auto* collector = _categories.Find(name);
        if (!collector)
            DebugLog::Warning(LogCtg::Data, "Unregistered category detected " + name);
        else if (jsonReader.TokenType() != Json::Token::Null)
            (*collector)->Deserialize(jsonReader);
    });
}

bool UserItemsContainer::TryToWriteItem(ItemCategoryType category, ItemSlotType slotType, const std::string& itemKey,
                                        uint16_t level, const ColorMap& colors) {
    // Works only if the collector was registered under the exact name of the enum value.
    const auto* collector = Categories().Find(Engine::EnumName(category));
    if (!collector) DebugLog::WarningFormat("ItemContainer has no {0} category", category);
    return collector && (*collector)->TryToWriteItem(slotType, itemKey, level, colors);
}

bool ShouldSerializeContractResolver::ShouldSerialize(std::string_view propertyName) {
    // "Key" is not written, "level" and an empty name are. The cast is needed because isupper is
    // undefined for negative char values.
    return propertyName.empty() || !std::isupper(static_cast<unsigned char>(propertyName.front()));
}

}
