#pragma once

#include <span>
#include <vector>

#include "platform/render/renderer.h"

namespace Engine {

class Sprite;

// A ribbon through a list of points that always faces the camera.
class LineRenderer : public Renderer {
public:
    LineRenderer() : Renderer("Particle") {}

    int PositionCount() const { return static_cast<int>(_positions.size()); }
    void SetPositionCount(int count);
    const std::vector<Vector3>& Positions() const { return _positions; }
    void SetPosition(int index, Vector3 position);
    void SetPositions(std::span<const Vector3> positions) { _positions.assign(positions.begin(), positions.end()); }

    void SetWidth(float start, float end) { _width = {start, end}; }

    Bounds WorldBounds() const override;
    void Submit(DrawList& list) override;

    STORED_FIELDS_WITH(Renderer, _positions, _worldSpace, _width, _startColor, _endColor, _additive, _softness)

private:
    Vector3 WorldPoint(size_t index) const;

    std::vector<Vector3> _positions;
    bool _worldSpace = true;
    Vector2 _width{0.1f, 0.1f};  // at the start and at the end
    Color _startColor = Color::White();
    Color _endColor = Color::White();
    float _additive = 0;  // 1: it only adds light
    float _softness = 0.3f;
};

// A line along the way that its node has come lately, from where it is now. It starts afresh when it is enabled.
class TrailRenderer : public LineRenderer {
public:
    STORED_FIELDS_WITH(LineRenderer, _seconds)

private:
    struct Sample {
        Vector3 Position;
        float Age;
    };

    void OnEnable() override;
    void OnDisable() override;
    void Follow();

    float _seconds = 0.2f;
    std::vector<Sample> _samples;  // the newest first
    Subscription _hook;
};

// A sprite's texture in its node's xy plane, centred on it. Without a sprite, a plain rectangle.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() : Renderer("Unlit") {}

    const Ref<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(Ref<Sprite> sprite) { _sprite = std::move(sprite); }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }

    Bounds WorldBounds() const override;
    void Submit(DrawList& list) override;

    STORED_FIELDS_WITH(Renderer, _sprite, _color, _size)

private:
    Ref<Sprite> _sprite;
    Color _color = Color::White();
    Vector2 _size{1, 1};
};

}
