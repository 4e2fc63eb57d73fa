/*
 * Finds or adds the recolour controller once, in OnAwake, and forwards both public calls straight
 * to it. Neither call may come before the view has woken, because the reference is still empty
 * then.
 */
#include "game/ecs/entities/views/recolor/dynamic_recolor_entity_view.h"

#include "game/presentation/recolor/dynamic_recolor_controller.h"
#include "platform/assets/registry.h"

namespace GameCore::Entities::Views::ReColor {

REGISTER_TYPE(DynamicRecolorEntityView)

void DynamicRecolorEntityView::OnAwake() {
    _recolorController = GetNode().GetOrAddComponent<Utility::Graphics::Recolor::DynamicRecolorController>();
}

void DynamicRecolorEntityView::SetColor(uint8_t colorIdx, Engine::Color color) {
    _recolorController->SetColor(colorIdx, color);
}

void DynamicRecolorEntityView::ResetColors() { _recolorController->ResetColors(); }

}
