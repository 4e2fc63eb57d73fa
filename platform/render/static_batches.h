#pragma once

#include <map>
#include <span>
#include <tuple>

#include "platform/assets/layers.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/scene_picture.h"

namespace Engine {

// Scenery, merged by material into tiles of the ground: few draw calls, yet what is out of view is left out.
class StaticBatches {
public:
    // A rigid, solid, static mesh with no values of its own.
    static bool Accepts(const MeshRenderer& renderer);

    // Merges them again if anything about them has changed.
    void Update(std::span<const MeshRenderer* const> renderers);
    void Submit(ScenePicture& picture, LayerMask layers) const;

private:
    // Material, layer, casts shadows, plated, and the tile's x and z.
    using Key = std::tuple<int, int, bool, bool, int, int>;

    struct Batch {
        Ref<Material> Look;
        int Layer = 0;
        bool CastsShadows = false;
        MeshData Geometry;
    };

    void Merge(const MeshRenderer& renderer, const SubMesh& part, const Ref<Material>& look);

    std::map<Key, Batch> _batches;
    uint64_t _fingerprint = 0;
};

}
