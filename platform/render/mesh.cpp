#include "platform/render/mesh.h"

#include "platform/assets/registry.h"

namespace Engine {

REGISTER_TYPE(Mesh)

namespace {

// A distant model that saves less than this share of the indices is not worth its memory.
constexpr size_t DistantSavesAtLeast = 4;

size_t IndexCount(const MeshData& mesh) {
    size_t count = 0;
    for (const SubMesh& part : mesh.SubMeshes) count += part.Indices.size();
    return count;
}

}

void Mesh::SetGeometry(MeshData geometry) {
    geometry.Commit();
    _geometry = std::move(geometry);
    _distant = {};
}

// Only jointed models get a distant form: they are the characters, which move and are many, whereas scenery is merged.
void Mesh::Build() {
    _geometry = Modelling::Compose(_pieces);
    _distant = {};
    if (_geometry.Joints.empty()) return;
    MeshData distant = Modelling::Compose(_pieces, Modelling::Detail::Distant, _geometry.Joints);
    if (distant.Joints != _geometry.Joints) return;
    if (IndexCount(distant) * DistantSavesAtLeast > IndexCount(_geometry) * (DistantSavesAtLeast - 1)) return;
    _distant = std::move(distant);
}

void Mesh::OnLoaded() {
    try {
        Build();
    } catch (const InvalidDataError& error) {
        throw ContentError("model " + Name() + ": " + error.what());
    }
}

}
