/*
 * Puts items on the stands of one preview type and reacts to drags over them. UseCategory picks
 * the collector that Show and Dress depend on, so it has to run first. Show gathers the stands and
 * rents previews for them; the drag handlers turn the stands of that same list, while Dress works
 * on the single stand it is handed.
 */
#include "game/ui/menu/home/preview_area.h"

#include <algorithm>

#include "game/core/logging/debug_log.h"
#include "game/gameplay/combat/items/infos/item_info.h"

namespace GameLayer::UserInterface::Panels {

using namespace GameCore::PreviewSystem;
using GameCore::Logging::DebugLog;

void PreviewArea::UseCategory(const std::string& categoryKey) {
    const auto catalog = _services.Items.GetCommonContext();
    // Find gives a pointer to the stored pointer, so a missing category and a missing catalogue
    // both end as a null _collector, which replaces any earlier one.
    const auto* collector = catalog ? catalog->Categories().Find(categoryKey) : nullptr;
    _collector = collector ? *collector : nullptr;
    if (!_collector) DebugLog::Error("Common Category " + categoryKey + " not exist");
}

void PreviewArea::BindDrag(BindContext& context, const char* deltaKey, const char* endKey) {
    context.Bind<Engine::Vector2>(deltaKey, this, &PreviewArea::OnDeltaDrag);
    context.Signal(endKey, this, &PreviewArea::OnEndDrag);
}

void PreviewArea::Show(const std::string& productKey) {
    _holders.clear();
    // Gathered before the item lookup, so the stands can be turned even when no item is found.
    _services.Previews.GetPreviewHolders(_scene, _type, _holders);

    std::shared_ptr<GameCore::DataContexts::Items::Interfaces::IItemBase> item;
    if (!_collector || !_collector->TryGetItem(productKey, item)) return;
    const auto* info = dynamic_cast<const GameCore::InventorySystem::Data::InventoryItemInfo*>(item->Info());
    if (!info) return;
    for (const auto& holder : _holders) _services.Previews.RentPreview(*holder, info->ViewKey(), true);
}

void PreviewArea::Dress(IPreviewHolder& holder, const std::string& productKey) const {
    if (holder.HolderType() != _type) return;
    if (auto* platform = dynamic_cast<IBottomControlPreviewHolder*>(&holder); platform && _bottom)
        platform->SwitchState(*_bottom);
    if (_collector && !productKey.empty()) UseItemColor(holder, productKey);
}

void PreviewArea::AllowRotation(IPreviewHolder& holder) {
    if (auto* turning = dynamic_cast<IPreviewRotationHolder*>(&holder)) turning->AllowRotation(true);
}

void PreviewArea::UseItemColor(IPreviewHolder& holder, const std::string& itemKey) const {
    // _collector must be set here; Dress checks it before the call.
    const std::string& categoryKey = _collector->CategoryKey();
    GameCore::DataContexts::Items::ColorMap colors;
    if (!_services.Colors.TryGetUserItemColors(categoryKey, itemKey, colors))
        return DebugLog::Warning("Item " + itemKey + " from " + categoryKey + " category no has colors");

    if (auto* colored = dynamic_cast<IPreviewColoredHolder*>(&holder)) {
        for (const auto& [tag, part] : colors) colored->SetColor(tag, part.Color());
    }
}

void PreviewArea::OnDeltaDrag(Engine::Vector2 delta) {
    const MoveHolderData& rotation = _services.Config->Rotation;
    // With a MaxDelta of 20, a drag of 35 is cut to 20 and turns by -20; the minus makes the turn
    // opposite in sign to the drag. MaxDelta must not be negative, since std::clamp needs its
    // lower bound first.
    const float turn = -std::clamp(delta.x, -rotation.MaxDelta, rotation.MaxDelta);
    for (const auto& holder : _holders) {
        if (const auto turning = holder.As<IPreviewRotationHolder>()) turning->RotateAroundY(turn, rotation.Velocity);
    }
}

void PreviewArea::OnEndDrag() {
    for (const auto& holder : _holders) {
        if (const auto turning = holder.As<IPreviewRotationHolder>()) turning->TweenBack(_services.Config->TweenBack);
    }
}

}
