// Lets systems and previews colour a view: it hands their colours to the recolour controller on its node.
#pragma once

#include "game/ecs/entities/views/view_components.h"
#include "platform/scene/node.h"

namespace Utility::Graphics::Recolor {
class DynamicRecolorController;
}

namespace GameCore::Entities::Views::ReColor {

class DynamicRecolorEntityView : public Engine::Component, public virtual IEntityViewComponent {
public:
    void SetColor(uint8_t colorIdx, Engine::Color color);
    void ResetColors();

private:
    void OnAwake() override;

    Engine::Ref<Utility::Graphics::Recolor::DynamicRecolorController> _recolorController;
};

}
