// A connector between two points of the screen: up from the first, across, and down or up to the second.
#pragma once

#include <array>

#include "platform/base/event.h"
#include "platform/canvas/rect_transform.h"

namespace Engine {
class Renderer;
}

namespace Utility::UserInterface::Primitives {
class UiLineRenderer;
}

namespace GameCore::UiLineBuilderSystem {

class IUiLineBuilder {
public:
    virtual ~IUiLineBuilder() = default;
    virtual void Refresh(Engine::Vector2 pA, Engine::Vector2 pB) = 0;
    virtual void SetActive(bool state) = 0;
    virtual void Reset() = 0;

    // Both are raised before anything moves.
    Engine::Event<Engine::Vector2, Engine::Vector2> LinePositionUpdated;
    Engine::Event<bool> LineActivationUpdated;
};

// Makes its line and its two end markers from templates, and owns them.
class UiLineBuilder final : public Engine::UiComponent, public IUiLineBuilder {
public:
    STORED_FIELDS(_transitionPointPrefab, _lineRendererPrefab, _contentParent, _pointAOffset, _pointBOffset,
                  _minYOffset, _maxYOffset)

    void Refresh(Engine::Vector2 pA, Engine::Vector2 pB) override;
    void SetActive(bool state) override;
    void Reset() override;

private:
    using UiLineRenderer = Utility::UserInterface::Primitives::UiLineRenderer;

    void OnAwake() override;
    void OnUpdate() override;
    void OnEnable() override { ShowParts(true); }
    void OnDisable() override { ShowParts(false); }
    void OnDestroy() override;

    std::array<Engine::Ref<Engine::Component>, 3> Parts() const;
    void ShowParts(bool shown) const;

    Engine::Ref<Engine::RectTransform> _transitionPointPrefab;
    Engine::Ref<UiLineRenderer> _lineRendererPrefab;
    Engine::Ref<Engine::Transform> _contentParent;
    Engine::Vector2 _pointAOffset{0}, _pointBOffset{0};
    float _minYOffset = 0;   // the rise when point B is at an edge of the screen
    float _maxYOffset = 30;  // and when it is in the middle

    std::array<Engine::Vector2, 4> _points{};
    Engine::Ref<UiLineRenderer> _line;
    Engine::Vector2 _pointA{0}, _pointB{0};
    Engine::Ref<Engine::RectTransform> _pointRectA, _pointRectB;
};

// A line builder and two markers, shown, hidden and moved as one.
class TransitionItemController {
public:
    TransitionItemController(Engine::RectTransform& pointA, Engine::RectTransform& pointB,
                             IUiLineBuilder& uiLineBuilder)
        : _uiLineBuilder(uiLineBuilder), _pointA(pointA), _pointB(pointB) {}

    Engine::RectTransform& PointA() const { return *_pointA; }
    Engine::RectTransform& PointB() const { return *_pointB; }
    bool IsVisible() const { return _isVisible; }

    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // The points are world positions.
    void Refresh(Engine::Vector2 pA, Engine::Vector2 pB);

private:
    void SetVisible(bool visible);

    Engine::Ref<IUiLineBuilder> _uiLineBuilder;
    Engine::Ref<Engine::RectTransform> _pointA, _pointB;
    bool _isVisible = false;
};

namespace RendererExtensions {
bool IsVisibleFrom(const Engine::Renderer& renderer, const Engine::Camera& camera);
}

}
