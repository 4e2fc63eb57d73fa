/*
 * Filters setting notifications down to graphics changes that matter, then shows or hides a node
 * by comparing the current level with a target.
 */
#include "game/settings/local/quality/quality_components.h"

#include "platform/assets/registry.h"

namespace GameCore::GameSettings::GameQuality {

REGISTER_TYPE(ActivateGraphicsComponent)

void ConfigurableQualityComponentBase::OnSettingsChanged(GameSettingsType gameSettingsType,
                                                         IGameSettings& gameSettings) {
    if (gameSettingsType != GameSettingsType::Graphics) return;
    // Enabling sets the dirty mark, which forces the level to be applied again even if it is
    // unchanged.
    if (!_isDirty && _qualityLevel == gameSettings.CurrentRenderQualityLevel()) return;
    _qualityLevel = gameSettings.CurrentRenderQualityLevel();
    ApplyRenderQualityLevel(_qualityLevel);
    // Last, because applying a level may enable this very component.
    _isDirty = false;
}

void ActivateGraphicsComponent::ApplyRenderQualityLevel(RenderQualityLevel qualityLevel) {
    // With target Medium and the flag set, a level below Medium shows the node and Medium hides
    // it; with the flag clear, the reverse.
    GetNode().SetActive((qualityLevel < _targetLevel) == _ifItsLessThan);
}

}
