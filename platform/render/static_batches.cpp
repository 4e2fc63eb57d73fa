/*
 * Merges the triangles of static renderers into larger meshes, one for each combination of
 * material, layer, shadow casting, surface kind and ground tile. Accepts tells which renderers
 * qualify, and Update relies on that, since it uses meshes and materials unchecked. Update
 * compares a fingerprint with the last one and rebuilds everything through Merge when they differ.
 * Submit then lists the batches by pointer, so a picture must be drawn before the next rebuild.
 */
#include "platform/render/static_batches.h"

#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace Engine {
namespace {

// Tiles are centred on multiples of this size: x = 10 rounds to tile 0, and x = 40 gives 1.25,
// tile 1.
constexpr float TileSize = 32;

uint64_t Fingerprint(std::span<const MeshRenderer* const> renderers) {
    uint64_t hash = 0;
    // Each step mixes in the hash so far, so the same renderers in another order give another
    // result and a rebuild.
    auto add = [&](uint64_t value) { hash = (hash ^ value ^ hash >> 32) * 0x9E3779B97F4A7C15u; };
    for (const MeshRenderer* renderer : renderers) {
        add(static_cast<uint64_t>(renderer->InstanceId()));
        add(static_cast<uint64_t>(renderer->GetNode().Layer()));
        add(renderer->GetTransform().PoseVersion());
        add(renderer->GetMesh()->Geometry().Revision);
        for (const Ref<Material>& look : renderer->Materials()) add(static_cast<uint64_t>(look->InstanceId()));
    }
    return hash;
}

}

bool StaticBatches::Accepts(const MeshRenderer& renderer) {
    // A merged mesh is drawn with one set of values, so a renderer with its own cannot join. The
    // mesh test must come before the geometry is read.
    if (!renderer.IsStatic() || !renderer.GetMesh() || !renderer.GetPropertyBlock().IsEmpty()) return false;
    const MeshData& geometry = renderer.GetMesh()->Geometry();
    auto isSolid = [](const Ref<Material>& look) {
        return look && look->GetShader().Source().Queue == RenderQueue::Opaque;
    };
    auto isTriangles = [](const SubMesh& part) { return part.Topology == MeshTopology::Triangles; };
    // Update pairs parts with materials by index, so their counts must match.
    return geometry.Joints.empty() && geometry.SubMeshes.size() == renderer.Materials().size() &&
           std::ranges::all_of(renderer.Materials(), isSolid) && std::ranges::all_of(geometry.SubMeshes, isTriangles);
}

void StaticBatches::Update(std::span<const MeshRenderer* const> renderers) {
    uint64_t fingerprint = Fingerprint(renderers);
    // An empty list hashes to 0, the starting fingerprint, so a first call without renderers does
    // nothing.
    if (fingerprint == _fingerprint) return;
    _fingerprint = fingerprint;
    _batches.clear();
    for (const MeshRenderer* renderer : renderers) {
        const std::vector<SubMesh>& parts = renderer->GetMesh()->Geometry().SubMeshes;
        for (size_t i = 0; i < parts.size(); ++i) Merge(*renderer, parts[i], renderer->Materials()[i]);
    }
    // Waits until all renderers are merged, because several may add to the same batch.
    for (auto& [key, batch] : _batches) batch.Geometry.Commit();
}

void StaticBatches::Merge(const MeshRenderer& renderer, const SubMesh& part, const Ref<Material>& look) {
    const Matrix4& matrix = renderer.GetTransform().LocalToWorld();
    // The inverse transpose keeps normals upright under uneven scale: with scale (2, 1, 1), (1, 1,
    // 0) becomes (0.5, 1, 0) before normalising.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(matrix)));
    std::vector<Vertex> vertices = renderer.GetMesh()->Geometry().Vertices;
    for (Vertex& vertex : vertices) {
        vertex.Position = MultiplyPoint(matrix, vertex.Position);
        vertex.Normal = glm::normalize(normalMatrix * vertex.Normal);
    }

    const int layer = renderer.GetNode().Layer();
    // A mirroring matrix reverses the winding, so two corners are swapped below to keep front
    // faces in front.
    const bool insideOut = glm::determinant(matrix) < 0;
    // For each source vertex, the batch it was last copied to and its index there, so neighbouring
    // triangles share it. The pointers hold because a map does not move its entries as it grows.
    std::vector<std::pair<const Batch*, uint32_t>> lastCopies(vertices.size());
    for (size_t first = 0; first + 2 < part.Indices.size(); first += 3) {
        std::array corners{part.Indices[first], part.Indices[first + 1], part.Indices[first + 2]};
        if (insideOut) std::swap(corners[1], corners[2]);
        const Vertex& anchor = vertices[corners[0]];
        // The first corner picks the tile for the whole triangle, which may reach over the border
        // but is never split.
        Batch& batch = _batches[{look->InstanceId(), layer, renderer.CastsShadows(), anchor.Surface.w != 0,
                                 RoundToInt(anchor.Position.x / TileSize), RoundToInt(anchor.Position.z / TileSize)}];
        batch.Look = look;
        batch.Layer = layer;
        batch.CastsShadows = renderer.CastsShadows();
        // Keeps a part that is already there, with its indices; it adds one just for a new batch.
        batch.Geometry.SubMeshes.resize(1);
        for (uint32_t corner : corners) {
            if (lastCopies[corner].first != &batch) {
                lastCopies[corner] = {&batch, static_cast<uint32_t>(batch.Geometry.Vertices.size())};
                batch.Geometry.Vertices.push_back(vertices[corner]);
            }
            batch.Geometry.SubMeshes.front().Indices.push_back(lastCopies[corner].second);
        }
    }
}

void StaticBatches::Submit(ScenePicture& picture, LayerMask layers) const {
    // The mask is mixed in because another choice of layers gives other casters from the same
    // batches.
    picture.StaticVersion = _fingerprint ^ layers.bits;
    for (const auto& [key, batch] : _batches) {
        if (!layers.Contains(batch.Layer)) continue;
        // No model matrix is set, as the vertices are already in world space.
        DrawItem item;
        item.Look = batch.Look.Get();
        item.Geometry = &batch.Geometry;
        item.Box = batch.Geometry.Box;
        picture.Visible.Items.push_back(item);
        if (batch.CastsShadows) picture.StaticCasters.Items.push_back(item);
    }
}

}
