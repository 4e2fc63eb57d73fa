/*
 * Sets the fill lengths of a capture point, which grow linearly with a team's progress from a
 * short stub to that team's maximum.
 */
#include "game/gameplay/combat/interaction/views/interactive_views.h"

#include "platform/assets/registry.h"

namespace GameLayer::Interaction::InteractiveViews {
namespace {

constexpr float EmptyFillScale = 0.1f;

void SetFillLength(Engine::Transform& fill, float length) {
    // Only z changes; the width and height set in the scene stay.
    fill.SetLocalScale({fill.LocalScale().x, fill.LocalScale().y, length});
}

}

void ObjectiveCapturePointFillModule::OnStart() {
    SetFillLength(*_firstTeamFillView, _defaultScale);
    SetFillLength(*_secondTeamFillView, _defaultScale);
}

void ObjectiveCapturePointFillModule::SetViewValue(uint16_t teamIdx, float amount, float maxAmount) {
    // There are just two fills, so a higher team index is ignored.
    if (teamIdx > 1) return;
    const float maxScale = teamIdx == 0 ? _firstTeamFillMaxScale : _secondTeamFillMaxScale;
    // With a maximum of 2, an amount of 30 out of 60 gives (2 - 0.1) * 0.5 + 0.1 = 1.05. The
    // amount is not clamped, and maxAmount must not be 0.
    SetFillLength(teamIdx == 0 ? *_firstTeamFillView : *_secondTeamFillView,
                  (maxScale - EmptyFillScale) * amount / maxAmount + EmptyFillScale);
}

REGISTER_TYPE(InteractionView)
REGISTER_TYPE(EmptyInteractionView)
REGISTER_TYPE(ObjectiveCapturePointInteractionView)
REGISTER_TYPE(ObjectiveCapturePointFillModule)

}
