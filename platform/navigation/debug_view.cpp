/*
 * Outlines the polygons of one navigation mesh with debug lines. The setters fill one shared
 * state, which the callback from GetRenderEventFunc reads each time it runs, skipping the tiles
 * that the two matrices place out of view.
 */
#include <recastnavigation/DetourNavMesh.h>

#include <glm/gtc/type_ptr.hpp>

#include "platform/base/loop.h"
#include "platform/navigation/mesh.h"
#include "platform/render/debug_draw.h"
#include "platform/render/mesh_data.h"

namespace Engine::Navigation {
namespace {

// Clear of the ground that the mesh lies on.
constexpr Vector3 OutlineLift{0, 0.05f, 0};
constexpr Color WallColor{1, 0.6f, 0.1f};
constexpr Color PassageColor{0, 0.75f, 1, 0.5f};

struct DebugView {
    Matrix4 World;
    Matrix4 Projection;
    // Held weakly, so the view does not keep a mesh's tiles alive; once they are gone, the
    // callback draws nothing.
    std::weak_ptr<const dtNavMesh> Shown;
} debugView;

const ResetHook resetDebugView([] { debugView = {}; });

void OutlineTile(const dtMeshTile& tile) {
    const auto corner = [&](const dtPoly& polygon, int index) {
        // The index wraps to close the outline: in a polygon of 4, corner 4 is corner 0.
        const Vector3 point = glm::make_vec3(&tile.verts[polygon.verts[index % polygon.vertCount] * 3]);
        return MultiplyPoint(debugView.World, point + OutlineLift);
    };
    for (const dtPoly& polygon : std::span(tile.polys, tile.header->polyCount)) {
        // Polygons without flags, which Detour's filter refuses as well, are left out.
        for (int edge = 0; polygon.flags != 0 && edge < polygon.vertCount; ++edge) {
            // Detour stores 0 for an edge with nothing beyond it; an edge on a tile's border that
            // may link to the next tile is not 0.
            DebugDraw::Line(corner(polygon, edge), corner(polygon, edge + 1),
                            polygon.neis[edge] ? PassageColor : WallColor);
        }
    }
}

void OutlineShownMesh(int) {
    const auto mesh = debugView.Shown.lock();
    for (int i = 0; mesh && i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile& tile = *mesh->getTile(i);
        if (!tile.header) continue;
        const Extent box{glm::make_vec3(tile.header->bmin), glm::make_vec3(tile.header->bmax)};
        if (box.MayBeSeenBy(debugView.Projection * debugView.World)) OutlineTile(tile);
    }
}

}

void SetWorldMatrix(const float* matrix) { debugView.World = glm::make_mat4(matrix); }

void SetProjectionMatrix(const float* matrix) { debugView.Projection = glm::make_mat4(matrix); }

void SetNavigationManager(Mesh* mesh) { debugView.Shown = mesh ? mesh->Tiles : nullptr; }

RenderEventFunction GetRenderEventFunc() { return OutlineShownMesh; }

}
