// Recolours one renderer with colours that are set at run time. Each time it is enabled it starts with a new group, all
// black; a frame's changes reach the texture together, after the late updates. Only a changed one is visited then.
// While nothing is drawn (`Engine::Audience`) it takes no group, until a colour is set or it is enabled again while
// drawn.
#pragma once

#include <vector>

#include "platform/scene/node.h"

namespace Engine {
class Renderer;
}

namespace Utility::Graphics::Recolor {

class DynamicRecolorController : public Engine::Component {
public:
    // The colour's alpha says how much it glows.
    void SetColor(uint8_t colorIdx, Engine::Color color);
    void ResetColors();

    // What the loop runs after the components' late updates.
    static void ApplyChangedColors();

    STORED_FIELDS(_targetRenderer, _recolorSize)

private:
    void OnEnable() override;
    void OnDisable() override;
    void MarkChanged();
    bool TakeGroup();

    void FindRenderer();
    void GetMaterial();
    void UpdateMaterial();

    Engine::Ref<Engine::Renderer> _targetRenderer;
    Engine::Vector2Int _recolorSize{4, 2};

    uint32_t _groupId = 0;
    std::vector<Engine::Color> _albedoColors;
    std::vector<Engine::Color> _emissionColors;
    bool _isDirty = false;
    bool _isListed = false;   // among the changed
    bool _isGrouped = false;  // holds a group, taken while drawn
};

}
