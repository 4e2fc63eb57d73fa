/*
 * Turns and paints the previews that stand on the menu backdrop. Drags and held arrows end in
 * RotateView, and letting go ends in OnEndDrag, which tweens the views back. These reach the
 * holders last fetched by FillHolders or Show, so nothing turns until one of the two has run. A
 * cast asks each holder for the ability needed, and one that lacks it is passed over.
 */
#include "game/ui/shop/common/preview_stands.h"

#include "game/core/logging/debug_log.h"
#include "game/data/items/i_items_data_context.h"

namespace GameLayer::UserInterface::Panels {

using namespace GameCore::PreviewSystem;

void SwitchRotationControl(IPreviewHolder& holder, bool state) {
    IfHolderIs<IPreviewRotationHolder>(holder, [state](auto& rotating) { rotating.AllowRotation(state); });
}

void SwitchBottomControl(IPreviewHolder& holder, BottomHolderState state) {
    // The type decides before the ability does: another kind of holder is left alone even if it
    // implements the bottom control.
    if (holder.HolderType() != PreviewType::Avatar && holder.HolderType() != PreviewType::Ship) return;
    IfHolderIs<IBottomControlPreviewHolder>(holder, [state](auto& bottom) { bottom.SwitchState(state); });
}

void UseItemColor(IPreviewHolder& holder, const GameCore::DataContexts::Items::IColoredDataContext& coloredCtx,
                  const std::string& categoryKey, const std::string& itemKey) {
    GameCore::DataContexts::Items::ColorMap colors;
    if (!coloredCtx.TryGetUserItemColors(categoryKey, itemKey, colors))
        return GameCore::Logging::DebugLog::Warning("Item " + itemKey + " from " + categoryKey +
                                                    " category no has colors");
    // Capturing colors by reference works because IfHolderIs calls the action before it returns.
    IfHolderIs<IPreviewColoredHolder>(holder, [&](auto& colored) {
        for (const auto& [tag, part] : colors) colored.SetColor(tag, part.Color());
    });
}

void PreviewStands::BindDrag(BindContext& context, const std::string& deltaKey, const std::string& endKey) {
    context.Bind<Engine::Vector2>(deltaKey, this, &PreviewStands::OnDeltaDragChanged);
    context.Signal(endKey, this, &PreviewStands::OnEndDrag);
}

// Where the drag is does not matter, only how far it moved.
void PreviewStands::BindTurning(BindContext& context) {
    context.Bind<Engine::Vector2>("PositionDragKey", this, [](Engine::Vector2) {});
    BindDrag(context, "DeltaDragKey", "EndDragKey");
    context.Bind<bool>("HoldLeft", this, [this](bool held) { OnHoldArrow(_leftRotationArrowState, held); });
    context.Bind<bool>("HoldRight", this, [this](bool held) { OnHoldArrow(_rightRotationArrowState, held); });
}

void PreviewStands::OnUpdate() {
    // Left is tested first, so it wins while both arrows are held.
    if (_leftRotationArrowState)
        RotateView(_config->Rotation.Delta);
    else if (_rightRotationArrowState)
        RotateView(-_config->Rotation.Delta);
}

void PreviewStands::FillHolders() {
    // Holders from an earlier call must not stay in the list, or they would go on being turned.
    _holders.clear();
    _previewManager.GetPreviewHolders(PreviewSceneType::Menu, _type, _holders);
}

void PreviewStands::Show(const std::string& viewKey) {
    FillHolders();
    for (const auto& holder : _holders) _previewManager.RentPreview(*holder, viewKey, true);
}

void PreviewStands::OnDeltaDragChanged(Engine::Vector2 deltaV) {
    const float maxDelta = _config->Rotation.MaxDelta;
    // With a MaxDelta of 10, a drag of 25 turns the view by -10 and a drag of -4 turns it by 4.
    RotateView(Engine::Clamp(-deltaV.x, -maxDelta, maxDelta));
}

void PreviewStands::OnHoldArrow(bool& arrowState, bool holdState) {
    // The reference leads to the field of the arrow bound in BindTurning, which OnUpdate reads on
    // later frames.
    arrowState = holdState;
    if (!holdState) OnEndDrag();
}

void PreviewStands::OnEndDrag() {
    ForEach<IPreviewRotationHolder>([this](auto& holder) { holder.TweenBack(_config->TweenBack); });
}

void PreviewStands::RotateView(float delta) {
    ForEach<IPreviewRotationHolder>([&](auto& holder) { holder.RotateAroundY(delta, _config->Rotation.Velocity); });
}

}
