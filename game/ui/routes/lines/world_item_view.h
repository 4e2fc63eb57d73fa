// Joins an object of the world to its label on the screen with a line, for as long as the main camera sees it.
#pragma once

#include <optional>

#include "game/ui/routes/lines/ui_line_builder.h"

namespace GameCore::DropItemSystem {

class WorldItemView final : public Engine::Component {
public:
    STORED_FIELDS(_worldItemParentTransform, _worldItemPrefab, _screenItemPrefab, _screenItemParentTransform,
                  _uiLineBuilderPrefab)

private:
    void OnAwake() override;
    void OnUpdate() override;
    void SetShown(bool shown);

    Engine::Ref<Engine::Transform> _worldItemParentTransform;
    Engine::Ref<Engine::RectTransform> _worldItemPrefab;
    Engine::Ref<Engine::RectTransform> _screenItemPrefab;
    Engine::Ref<Engine::Transform> _screenItemParentTransform;
    Engine::Ref<UiLineBuilderSystem::UiLineBuilder> _uiLineBuilderPrefab;

    Engine::Ref<Engine::Renderer> _renderer;
    Engine::Ref<Engine::RectTransform> _screenItemTransform;
    std::optional<UiLineBuilderSystem::TransitionItemController> _transitionController;
};

}
