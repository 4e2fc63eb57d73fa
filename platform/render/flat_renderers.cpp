/*
 * Draws lines, trails and sprites as quads written into the draw list in world space. A trail is a
 * line whose points are rewritten in the layout phase from a timed history of its node's
 * positions; the line code then draws it unchanged. Each renderer opens its own item before adding
 * quads, and adds nothing when it has no material.
 */
#include "platform/render/flat_renderers.h"

#include "platform/assets/registry.h"
#include "platform/base/loop.h"
#include "platform/base/prefetch.h"
#include "platform/render/draw_list.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

namespace Engine {

REGISTER_TYPE(LineRenderer)
REGISTER_TYPE(TrailRenderer)
REGISTER_TYPE(SpriteRenderer)

void LineRenderer::SetPositionCount(int count) {
    if (count < 0) throw ArgumentOutOfRangeError("A line cannot have fewer than no points", "count");
    _positions.resize(static_cast<size_t>(count));
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= PositionCount()) throw ArgumentOutOfRangeError("The line has no such point", "index");
    _positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::WorldPoint(size_t index) const {
    return _worldSpace ? _positions[index] : GetTransform().TransformPoint(_positions[index]);
}

Bounds LineRenderer::WorldBounds() const {
    // Starts from a real point, so that the box does not stretch to some unrelated place. Without
    // points it is an empty box at the node.
    Bounds bounds{_positions.empty() ? GetTransform().Position() : WorldPoint(0), {}};
    for (size_t i = 1; i < _positions.size(); ++i) bounds.Encapsulate(WorldPoint(i));
    return bounds;
}

void LineRenderer::Submit(DrawList& list) {
    // One point makes no segment, and would also make the share below divide by zero.
    if (_positions.size() < 2 || !GetMaterial()) return;
    // How far along the line a point is, counted in points and not in length: the second of five
    // is at 0.25, so widths 0.1 to 0.3 give 0.15 there.
    auto share = [&](size_t index) { return static_cast<float>(index) / static_cast<float>(_positions.size() - 1); };
    auto width = [&](size_t index) { return Lerp(_width.x, _width.y, share(index)); };
    auto vertex = [&](size_t index) {
        Vertex point;
        point.Position = WorldPoint(index);
        point.Paint = ToBytes(ToVector(Lerp(_startColor, _endColor, share(index))));
        point.Surface = ToBytes({_additive, _softness, 0, 0});
        return point;
    };
    list.BeginQuads(*GetMaterial()).Overrides = Overrides();
    // Neighbouring strips use the same position, colour and width where they meet, though each
    // turns to the eye by itself.
    for (size_t i = 1; i < _positions.size(); ++i) list.AddBeam(vertex(i - 1), vertex(i), width(i - 1), width(i));
}

void TrailRenderer::OnEnable() {
    LineRenderer::OnEnable();
    _hook = Loop::On(Phase::Layout, this, [this] { Follow(); });
}

void TrailRenderer::OnDisable() {
    LineRenderer::OnDisable();
    _hook.Dispose();
    // Without this, the next enabling would join the old place to the new one with a streak.
    _samples.clear();
    SetPositionCount(0);
}

void TrailRenderer::Follow() {
    // The samples, the drawn points and the node lie apart: ask for them all before the first is read.
    PrefetchBytes(_samples.data(), _samples.size() * sizeof(Sample));
    PrefetchBytes(Positions().data(), Positions().size() * sizeof(Vector3));
    GetNode().AskForTransform();
    // While time stands still nothing ages, so new samples would only pile up on the same spot.
    if (Time::Delta() <= 0) return;
    for (Sample& sample : _samples) sample.Age += Time::Delta();
    // Added after the others have aged, so the newest is at 0 and ages rise towards the back. The
    // search below relies on that order to find the first sample that is too old.
    _samples.insert(_samples.begin(), {GetTransform().Position(), 0});

    // The tail is cut between two samples, so that its length does not depend on the frame rate.
    const auto tail = std::ranges::find_if(_samples, [&](const Sample& sample) { return sample.Age > _seconds; });
    // There must be a younger sample before the tail to cut towards.
    if (tail != _samples.end() && tail != _samples.begin()) {
        // With 0.2 seconds and ages 0.18 and 0.22, the tail moves to halfway between the two and
        // takes the age 0.2. Everything older goes; the cut sample stays, to be cut again as it
        // ages.
        const Sample& before = *(tail - 1);
        *tail = {Lerp(before.Position, tail->Position, InverseLerp(before.Age, tail->Age, _seconds)), _seconds};
        _samples.erase(tail + 1, _samples.end());
    }
    SetPositionCount(static_cast<int>(_samples.size()));
    // Samples are world positions, so the line must be in world space for them to be drawn where
    // the node went.
    for (int index = 0; index < PositionCount(); ++index) SetPosition(index, _samples[index].Position);
}

Bounds SpriteRenderer::WorldBounds() const {
    // A flat box of half the size to each side, carried into the world by the node's full
    // transform.
    return Bounds{{}, {_size / 2.0f, 0}}.Transformed(GetTransform().LocalToWorld());
}

void SpriteRenderer::Submit(DrawList& list) {
    if (!GetMaterial()) return;
    // Without a sprite the whole texture is used, and the null picture below leaves the material's
    // own in place.
    Rect uv = _sprite ? _sprite->Uv() : Rect{0, 0, 1, 1};
    auto corner = [&](Vector2 share) {
        Vertex vertex;
        vertex.Position = GetTransform().TransformPoint({(share - 0.5f) * _size, 0});
        // The same share from 0 to 1 places both the corner and its uv: for a size of 2 by 1, (0,
        // 0) lies at (-1, -0.5) in the node's plane.
        vertex.Uv = uv.Min() + uv.Size() * share;
        vertex.Paint = ToBytes(ToVector(_color));
        return vertex;
    };
    DrawItem& item = list.BeginQuads(*GetMaterial());
    item.Overrides = Overrides();
    item.Picture = _sprite ? _sprite->GetTexture().Get() : nullptr;
    // Bottom-left, top-left, top-right, bottom-right: the same way round as DrawList::AddShape.
    list.AddQuad({corner({0, 0}), corner({0, 1}), corner({1, 1}), corner({1, 0})});
}

}
