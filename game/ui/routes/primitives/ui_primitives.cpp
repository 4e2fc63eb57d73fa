/*
 * Turns points stored as offsets from anchors into positions in the graphic's rectangle, and
 * builds a filled polygon or a line from them. Both renderers resolve the points anew whenever
 * they fill their mesh, so the shape follows the rectangle's current size.
 */
#include "game/ui/routes/primitives/ui_primitives.h"

#include "game/core/maths/triangulation.h"
#include "platform/assets/registry.h"
#include "platform/canvas/mesh/shapes.h"
#include "platform/render/material.h"

namespace Utility::UserInterface::Primitives {

using Engine::Vector2;

REGISTER_TYPE(UiPolyMeshRenderer)
REGISTER_TYPE(UiLineRenderer)

void UiPointsContainer::SetPoints(std::span<const Vector2> points, PivotPreset pivot) {
    _points.resize(points.size());
    // Both relative options stay Inherit, so the graphic's own flag decides for these points.
    std::ranges::transform(points, _points.begin(), [pivot](Vector2 offset) { return LinePoint{offset, pivot}; });
}

std::span<const Vector2> UiPointsContainer::ResolvePoints() {
    const Engine::Rect rect = GetRectTransform().LocalRect();
    const auto unit = [this](RelativeOffsetOption option, float length) {
        const bool relative =
            option == RelativeOffsetOption::Inherit ? _relativeOffset : option == RelativeOffsetOption::Relative;
        // Each axis is decided separately. On a rectangle 200 wide, an x offset of 0.25 moves the
        // point 50 units when relative and 0.25 otherwise.
        return relative ? length : 1;
    };
    _tempPointList.clear();
    for (const LinePoint& point : _points) {
        const Vector2 anchor =
            rect.Min() + rect.Size() * AnchorPresets::RectTransformExtensions::PivotOffset(point.Anchor);
        const Vector2 scale(unit(point.RelativeOffsetX, rect.width), unit(point.RelativeOffsetY, rect.height));
        _tempPointList.push_back(anchor + point.Offset * scale);
    }
    return _tempPointList;
}

void UiPolyMeshRenderer::OnPopulateMesh(Engine::UiMesh& mesh) {
    if (Points().empty()) return;
    mesh.Clear();
    if (Points().size() < 3) return;

    std::vector<int> indices;
    std::vector<Vector2> vertices;
    Meshes::Triangulation::Triangulate(ResolvePoints(), indices, vertices);
    const Engine::Rect rect = GetRectTransform().LocalRect();
    for (const Vector2& vertex : vertices) {
        // The UV is the vertex's place within the rectangle, from 0 to 1; a point outside goes
        // beyond that range.
        mesh.AddVertex({vertex, GetColor(), (vertex - rect.Min()) / rect.Size(), Engine::UiMesh::Paint::Solid});
    }
    // The indices serve unchanged because the mesh was cleared, which makes its first vertex
    // number 0.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) mesh.AddTriangle(indices[i], indices[i + 1], indices[i + 2]);
}

void UiLineRenderer::OnPopulateMesh(Engine::UiMesh& mesh) {
    mesh.Clear();
    Engine::Shapes::AddPolyline(mesh, ResolvePoints(), _thickness, GetColor(), PixelWidth());
}

}
