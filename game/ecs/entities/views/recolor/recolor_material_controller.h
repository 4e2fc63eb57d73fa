// Recolours a renderer without a material of its own: its colours are a block of a shared texture, and all that it
// carries is where that block lies.
#pragma once

#include <optional>
#include <vector>

#include "game/ecs/entities/views/view_components.h"
#include "platform/rx/composite_disposable.h"
#include "platform/rx/property.h"
#include "platform/scene/node.h"

namespace Engine {
class Renderer;
}

namespace GameCore::Entities::Views::ReColor {

class RecolorTextureManager;

class RecolorMaterialController : public Engine::Component, public virtual IEntityViewComponent {
public:
    Engine::Vector2Int TextureBlockSize() const { return _fixedTextureSize; }
    // -1 until it is first enabled with a valid block.
    int MaxColours() const { return _size; }

    // Both reach the texture after this frame's updates.
    void SetColor(uint8_t colorIdx, Engine::Color color);
    void ResetColors();

    STORED_FIELDS(_textureBlockSize, _renderer, _clearColorOnEnable)

private:
    void OnAwake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

    void PrepareColors();
    void RefreshBlock();

    Engine::Vector2Int _textureBlockSize{4, 4};
    Engine::Ref<Engine::Renderer> _renderer;
    bool _clearColorOnEnable = true;

    Engine::Vector2Int _fixedTextureSize;
    int _size = -1;
    std::vector<Engine::Color> _colors;
    std::vector<bool> _dirty;
    int _isDirty = 0;  // changes not yet written
    std::optional<uint32_t> _rentedElementId;
    Engine::Ref<RecolorTextureManager> _targetRecolorManager;
};

// Colours given in a template, kept in step with the material controller on the same node.
class ViewRecolorController : public Engine::Component {
public:
    Rx::ReactiveProperty<Engine::Color>& Colour(size_t index) { return *_properties.at(index); }
    void RandomColors();

    // After the material controller, which says how many colours there are.
    int ExecutionOrder() const override { return 1; }

    void OnLoaded() override;
    STORED_FIELDS(_colours)

private:
    static Engine::Color GetRandomColor();

    void OnAwake() override { _viewRecolor = GetComponent<RecolorMaterialController>(); }
    void OnEnable() override;
    void OnDisable() override { _disposable.Clear(); }
    void AddColour(Engine::Color color);

    std::vector<Engine::Color> _colours;  // to begin with
    std::vector<std::unique_ptr<Rx::ReactiveProperty<Engine::Color>>> _properties;
    Rx::CompositeDisposable _disposable;
    Engine::Ref<RecolorMaterialController> _viewRecolor;
};

}
