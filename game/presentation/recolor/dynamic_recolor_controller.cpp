/*
 * Keeps a set of colours for one renderer and passes them to the shared recolour manager as an
 * albedo block and an emission block. A colour change only marks the controller and puts it in a
 * static list; the late update system goes through that list, writes each controller's colours
 * once and empties it. Flags keep a controller from being listed twice and remember changes made
 * while it holds no group.
 */
#include "game/presentation/recolor/dynamic_recolor_controller.h"

#include "game/presentation/recolor/recolor_manager.h"
#include "platform/assets/registry.h"
#include "platform/base/audience.h"
#include "platform/base/format.h"
#include "platform/base/log.h"
#include "platform/base/loop.h"
#include "platform/render/renderer.h"

namespace Utility::Graphics::Recolor {

using namespace Engine;

REGISTER_TYPE(DynamicRecolorController)

namespace {

constexpr int AfterComponentTicks = 101;

// In the order in which they first changed since the last frame.
std::vector<Ref<DynamicRecolorController>> changed;
const Loop::System applySystem(Phase::LateUpdate, DynamicRecolorController::ApplyChangedColors, AfterComponentTicks);
const ResetHook resetChanged([] { changed.clear(); });

}

void DynamicRecolorController::ApplyChangedColors() {
    for (const Ref<DynamicRecolorController>& controller : changed) {
        if (!controller) continue;
        controller->_isListed = false;
        // One switched off meanwhile is listed again when it is switched on.
        if (controller->IsActiveAndEnabled() && controller->_isGrouped && std::exchange(controller->_isDirty, false))
            controller->UpdateMaterial();
    }
    changed.clear();
}

void DynamicRecolorController::MarkChanged() {
    // Set before the group is tried, so that a colour set while nothing is drawn is not forgotten.
    _isDirty = true;
    if (!_isGrouped && !TakeGroup()) return;
    if (std::exchange(_isListed, true)) return;
    changed.emplace_back(this);
}

void DynamicRecolorController::SetColor(uint8_t colorIdx, Color color) {
    if (colorIdx >= _albedoColors.size()) {
        return Log::Warning(
            Format("Color index: {0} is greater than colors array size ({1}).", colorIdx, _albedoColors.size()));
    }
    _albedoColors[colorIdx] = color;
    // With alpha 0.5 a red of 0.8 glows at 0.4; with alpha 0 there is no glow.
    _emissionColors[colorIdx] = color * color.a;
    MarkChanged();
}

void DynamicRecolorController::ResetColors() {
    for (size_t index = 0; index < _albedoColors.size(); ++index) SetColor(static_cast<uint8_t>(index), Color::Black());
}

void DynamicRecolorController::OnEnable() {
    // The default size of 4 by 2 gives 8 colours, indices 0 to 7. A negative product counts as
    // none.
    _albedoColors.assign(static_cast<size_t>(std::max(_recolorSize.x * _recolorSize.y, 0)), Color());
    _emissionColors = _albedoColors;
    if (TakeGroup() && _isDirty) MarkChanged();
}

// Only a picture shows the colours: while nothing is drawn they are kept here, and no group, material or cell of the
// texture is taken for them.
bool DynamicRecolorController::TakeGroup() {
    if (!IsActiveAndEnabled() || !Audience::Drawn()) return false;
    _isGrouped = true;
    FindRenderer();
    GetMaterial();
    return true;
}

void DynamicRecolorController::OnDisable() {
    // Without a group the manager is not touched, so it is not created just for this.
    if (std::exchange(_isGrouped, false)) RecolorMaterialProvider::Instance().TryRemoveColoredGroup(_groupId, this);
}

void DynamicRecolorController::FindRenderer() {
    if (!_targetRenderer) _targetRenderer = GetComponentInChildren<Renderer>();
}

void DynamicRecolorController::GetMaterial() {
    RecolorManager& manager = RecolorMaterialProvider::Instance();
    // The instance id as tag gives each controller its own group. A new group gets its colours
    // before the renderer gets the material. FindRenderer must have run, as the renderer is used
    // below.
    if (manager.TryCreateColoredGroup(std::to_string(InstanceId()), _groupId)) UpdateMaterial();
    if (Ref<Material> material; manager.TryGetColoredGroup(_groupId, material, this))
        _targetRenderer->SetMaterial(material);
}

void DynamicRecolorController::UpdateMaterial() {
    // SetLayerColors would take an empty list as a reset of the layer.
    if (_albedoColors.empty()) return;
    RecolorManager& manager = RecolorMaterialProvider::Instance();
    manager.SetLayerColors(_groupId, RecolorMaterialProvider::AlbedoGroupId, _recolorSize, _albedoColors);
    manager.SetLayerColors(_groupId, RecolorMaterialProvider::EmissionGroupId, _recolorSize, _emissionColors);
    manager.ApplyChanges();
}

}
