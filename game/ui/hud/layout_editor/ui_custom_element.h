// One rectangle of the HUD layout editor. Its anchors and pivot are central, so its anchored position, the pointer
// positions and the bounds are all in the editing surface's own space. A turn is only shown: it is not stored, and the
// zones do not follow it.
#pragma once

#include "game/core/common/custom_element_data.h"
#include "platform/canvas/rect_transform.h"

namespace Engine {
class Image;
class Label;
class Sprite;
}

namespace GameLayer::UserInterface::UIControls::UiCustoms {

// The edges that a resize moves.
struct HeldEdges {
    bool Top = false, Bot = false, Right = false, Left = false;
};

class IUiCustomElement {
public:
    virtual ~IUiCustomElement() = default;

    virtual const std::string& Key() const = 0;
    // The detections, Drag and Resize go by the edges as they were at this call.
    virtual void BordersCalculation() = 0;
    virtual void Init(std::string key, const ::Common::CustomElementData& dataElement,
                      Engine::Ref<Engine::Sprite> sprite) = 0;
    virtual ::Common::CustomElementData GetData() const = 0;
    virtual void Reset() = 0;

    // The colours of the four editing states.
    virtual void Selected() = 0;
    virtual void DeSelected() = 0;
    virtual void Dragged() = 0;
    virtual void Scaled() = 0;

    // Inside the border band, or else on or beyond its edges.
    virtual bool DragPointDetection(Engine::Vector2 pointPos) const = 0;
    virtual bool ScaleTopPointDetection(Engine::Vector2 pointPos) const = 0;
    virtual bool ScaleBotPointDetection(Engine::Vector2 pointPos) const = 0;
    virtual bool ScaleRightPointDetection(Engine::Vector2 pointPos) const = 0;
    virtual bool ScaleLeftPointDetection(Engine::Vector2 pointPos) const = 0;

    virtual void Drag(Engine::Vector2 pointDelta, const Engine::Rect& rootRect) = 0;
    virtual void Resize(Engine::Vector2 pointDelta, const Engine::Rect& rootRect, HeldEdges held) = 0;
    virtual void Rotate(Engine::Vector2 pointDelta) = 0;
};

class UiCustomElement final : public Engine::UiComponent, public IUiCustomElement {
public:
    STORED_FIELDS(_borderSizeFactor, _spriteSelected, _spriteScaled, _spriteScaledCorners, _spriteDragged, _text,
                  _image)

    float BorderSize() const { return _data.MinSize() * _borderSizeFactor; }
    void ToLast() { GetNode().SetAsLastSibling(); }

    const std::string& Key() const override { return _key; }
    void BordersCalculation() override;
    void Init(std::string key, const ::Common::CustomElementData& dataElement,
              Engine::Ref<Engine::Sprite> sprite) override;
    ::Common::CustomElementData GetData() const override;
    void Reset() override;

    void Selected() override;
    void DeSelected() override;
    void Dragged() override;
    void Scaled() override;

    bool DragPointDetection(Engine::Vector2 pointPos) const override;
    bool ScaleTopPointDetection(Engine::Vector2 pointPos) const override {
        return pointPos.y >= _outerMax.y - BorderSize();
    }
    bool ScaleBotPointDetection(Engine::Vector2 pointPos) const override {
        return pointPos.y <= _outerMin.y + BorderSize();
    }
    bool ScaleRightPointDetection(Engine::Vector2 pointPos) const override {
        return pointPos.x >= _outerMax.x - BorderSize();
    }
    bool ScaleLeftPointDetection(Engine::Vector2 pointPos) const override {
        return pointPos.x <= _outerMin.x + BorderSize();
    }

    void Drag(Engine::Vector2 pointDelta, const Engine::Rect& rootRect) override;
    void Resize(Engine::Vector2 pointDelta, const Engine::Rect& rootRect, HeldEdges held) override;
    void Rotate(Engine::Vector2 pointDelta) override;

private:
    void OnAwake() override { Reset(); }
    void OnEnable() override { DeSelected(); }

    void Paint(Engine::Color frame, Engine::Color inner, Engine::Color band, Engine::Color corners) const;
    Engine::Vector2 CalculateDeltaConstraints(Engine::Vector2 delta, const Engine::Rect& bounds, HeldEdges held) const;
    // How far the held edges move.
    Engine::Vector2 CalculateResizeDelta(Engine::Vector2 delta, const Engine::Rect& bounds, HeldEdges held) const;

    float _borderSizeFactor = 0;  // the band's width, as a share of the least size
    Engine::Ref<Engine::Image> _spriteSelected, _spriteScaled;
    std::vector<Engine::Ref<Engine::Image>> _spriteScaledCorners;
    Engine::Ref<Engine::Image> _spriteDragged;
    Engine::Ref<Engine::Label> _text;
    Engine::Ref<Engine::Image> _image;

    std::string _key;
    ::Common::CustomElementData _data;
    Engine::Vector2 _outerMin{0}, _outerMax{0};
};

}
