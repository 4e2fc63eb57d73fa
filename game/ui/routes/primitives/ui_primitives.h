// Graphics that are drawn from points: a filled polygon and a line.
#pragma once

#include <span>

#include "game/ui/routes/utilities/anchor_presets.h"
#include "platform/canvas/graphics/graphic.h"

namespace Utility::UserInterface::Primitives {

using AnchorPresets::PivotPreset;

// Whether an offset is a fraction of the rectangle's size; Inherit leaves that to the graphic.
enum class RelativeOffsetOption : std::int32_t { Inherit, Relative, NonRelative };
ENUM_NAMES(RelativeOffsetOption, Inherit, Relative, NonRelative)

// A point, as an offset from a corner, an edge's middle or the centre of the graphic's rectangle.
struct LinePoint {
    STORED_FIELDS(Offset, Anchor, RelativeOffsetX, RelativeOffsetY)

    bool operator==(const LinePoint&) const = default;

    Engine::Vector2 Offset{0};
    PivotPreset Anchor = PivotPreset::TopLeft;
    RelativeOffsetOption RelativeOffsetX = RelativeOffsetOption::Inherit;
    RelativeOffsetOption RelativeOffsetY = RelativeOffsetOption::Inherit;
};

// A primitive covers only a part of its rectangle, so it takes hits only with `hit: true`.
class UiPrimitiveBase : public Engine::Graphic {
protected:
    bool IsSolid() const override { return false; }
};

class UiPointsContainer : public UiPrimitiveBase {
public:
    STORED_FIELDS_WITH(Graphic, _relativeOffset, _points)

    const std::vector<LinePoint>& Points() const { return _points; }
    void SetPoints(const std::vector<LinePoint>& points) { Change(_points, points); }
    bool RelativeOffset() const { return _relativeOffset; }
    void SetRelativeOffset(bool relative) { Change(_relativeOffset, relative); }

    // Offsets from one anchor. The caller marks the graphic dirty.
    void SetPoints(std::span<const Engine::Vector2> points, PivotPreset pivot);

protected:
    // In the rectangle's own space; good until the next call.
    std::span<const Engine::Vector2> ResolvePoints();

private:
    bool _relativeOffset = false;
    std::vector<LinePoint> _points;
    std::vector<Engine::Vector2> _tempPointList;
};

class UiPolyMeshRenderer final : public UiPointsContainer {
    void OnPopulateMesh(Engine::UiMesh& mesh) override;
};

class UiLineRenderer final : public UiPointsContainer {
public:
    STORED_FIELDS_WITH(UiPointsContainer, _thickness)

private:
    void OnPopulateMesh(Engine::UiMesh& mesh) override;

    float _thickness = 2;
};

}
