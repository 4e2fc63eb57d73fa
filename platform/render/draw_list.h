#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <span>
#include <vector>

#include "platform/render/mesh_data.h"

namespace Engine {

class Material;
class PropertyBlock;
class Texture;

// Where a picture is taken from.
struct Viewpoint {
    glm::mat4 View{1};
    glm::mat4 Projection{1};
    glm::vec3 Position{};
    glm::vec3 Right{1, 0, 0};
    glm::vec3 Up{0, 1, 0};
    glm::vec3 Forward{0, 0, 1};
};

// One submesh with one material, or a run of the list's own quads.
struct DrawItem {
    const Material* Look = nullptr;
    const PropertyBlock* Overrides = nullptr;
    const Texture* Picture = nullptr;  // takes the place of "_MainTex"

    const MeshData* Geometry = nullptr;
    const MeshData* Distant = nullptr;  // the same with fewer corners and the same joints, for where it looks small
    size_t SubMesh = 0;
    glm::mat4 Model{1};
    std::span<const glm::vec4> Joints;  // three rows for each; they take the place of `Model`

    uint32_t FirstQuad = 0;
    uint32_t QuadCount = 0;

    Extent Box;                  // in the world
    bool MovingCaster = false;   // it is not shaded by other moving things, nor by itself
    bool BeneathOthers = false;  // drawn first of its queue, however near
};

// The item with its distant geometry where that is what it should be drawn with as seen from `eye`: where its box
// covers less than about an eighth of the picture's height. Otherwise the item as it is.
DrawItem AsSeenFrom(const DrawItem& item, const Viewpoint& eye);

// What renderers hand over for one picture. It points into them, and is good until any of them changes.
struct DrawList {
    Viewpoint Eye;
    std::vector<DrawItem> Items;
    std::vector<Vertex> Quads;  // four corners each, in the world

    // Opens an item that the following quads belong to.
    DrawItem& BeginQuads(const Material& look);
    void AddQuad(const std::array<Vertex, 4>& corners);

    // A quad around a centre whose uv run from -1 to 1, as the shader "Particle" wants them.
    void AddShape(Vertex center, glm::vec3 halfAcross, glm::vec3 halfAlong);

    // A strip from one point to another that faces the eye.
    void AddBeam(Vertex from, Vertex to, float fromWidth, float toWidth);

    void Clear();
};

}
