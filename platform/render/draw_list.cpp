/*
 * Builds the geometry that renderers make up on the fly, and picks simpler meshes for things that
 * look small. Quads go into one shared vertex array; an item opened first records where its run
 * starts, and each quad then lengthens that run and widens the item's box. Only the last item can
 * grow, so a renderer must finish its quads before another item is added.
 */
#include "platform/render/draw_list.h"

#include <glm/geometric.hpp>

namespace Engine {
namespace {

// For a character and a field of view of 46 degrees, from about 19 m away.
constexpr float DistantBelowShare = 0.12f;

bool LooksSmall(const DrawItem& item, const Viewpoint& eye) {
    float distance = glm::dot(item.Box.Center() - eye.Position, eye.Forward);
    if (!(distance > 0)) return false;
    // For a perspective view, this divided by distance is the share of the picture's height. With
    // a scale of 2, a box 2 units high gives 2, and looks small beyond 2 / 0.12, about 16.7 units.
    float height = item.Box.Size().y * eye.Projection[1][1] / 2;
    return height < DistantBelowShare * distance;
}

Vertex Corner(Vertex vertex, glm::vec3 offset, glm::vec2 uv) {
    vertex.Position += offset;
    vertex.Uv = uv;
    return vertex;
}

}

DrawItem AsSeenFrom(const DrawItem& item, const Viewpoint& eye) {
    DrawItem seen = item;
    // The distant mesh may have fewer submeshes; an item whose index it lacks keeps its full
    // geometry.
    if (item.Distant && item.SubMesh < item.Distant->SubMeshes.size() && LooksSmall(item, eye)) {
        seen.Geometry = item.Distant;
    }
    return seen;
}

// The reference points into Items and may dangle once another item is added.
DrawItem& DrawList::BeginQuads(const Material& look) {
    DrawItem& item = Items.emplace_back();
    item.Look = &look;
    item.FirstQuad = static_cast<uint32_t>(Quads.size() / 4);
    return item;
}

void DrawList::AddQuad(const std::array<Vertex, 4>& corners) {
    DrawItem& item = Items.back();
    ++item.QuadCount;
    for (const Vertex& corner : corners) {
        Quads.push_back(corner);
        item.Box.Add(corner.Position);
    }
}

void DrawList::AddShape(Vertex center, glm::vec3 halfAcross, glm::vec3 halfAlong) {
    AddQuad({Corner(center, -halfAcross - halfAlong, {-1, -1}), Corner(center, halfAlong - halfAcross, {-1, 1}),
             Corner(center, halfAcross + halfAlong, {1, 1}), Corner(center, halfAcross - halfAlong, {1, -1})});
}

void DrawList::AddBeam(Vertex from, Vertex to, float fromWidth, float toWidth) {
    // Square to both the beam and the line to the eye, so the strip faces the viewer. It is zero
    // when the ends coincide or the eye lies in line with the beam, and then nothing is drawn.
    glm::vec3 across = glm::cross(to.Position - from.Position, Eye.Position - from.Position);
    float length = glm::length(across);
    if (!(length > 0)) return;
    // Leaves a vector half a unit long, so that the offsets to both sides add up to the full
    // width.
    across /= 2 * length;
    AddQuad({Corner(from, -across * fromWidth, {-1, 0}), Corner(to, -across * toWidth, {-1, 0}),
             Corner(to, across * toWidth, {1, 0}), Corner(from, across * fromWidth, {1, 0})});
}

void DrawList::Clear() {
    Items.clear();
    Quads.clear();
}

}
