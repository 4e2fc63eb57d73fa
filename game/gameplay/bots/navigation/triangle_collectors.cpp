/*
 * Turns scene meshes into one list of world-space vertices, with triangle indices into it and one
 * area per triangle. Collectors yield mesh sources; Append asks a source for its local data,
 * transforms it and adds it to the running result. RecastMesh borrows DefaultMesh to produce that
 * data, which in turn uses VessinRecastUtility to join a mesh's submeshes.
 */
#include "game/gameplay/bots/navigation/triangle_collectors.h"

#include "platform/assets/registry.h"
#include "platform/base/format.h"
#include "platform/base/log.h"
#include "platform/render/mesh.h"

namespace Plugins::RecastNavigation::TriangleCollectors {

using Engine::Vector3;

REGISTER_TYPE(RecastMesh)

const RecastMeshCollector RecastMeshCollector::ActiveOnly(false);

bool VessinRecastUtility::TryGetMeshData(const Engine::Ref<Engine::Mesh>& mesh, std::vector<Vector3>& vertices,
                                         std::vector<int>& indices) {
    // Cleared before the test, so a missing mesh leaves both lists empty, not holding an earlier
    // mesh's data.
    vertices.clear();
    indices.clear();
    if (!mesh) return false;
    for (const Engine::Vertex& vertex : mesh->Geometry().Vertices) vertices.push_back(vertex.Position);
    for (const Engine::SubMesh& part : mesh->Geometry().SubMeshes) {
        if (part.Topology != Engine::MeshTopology::Triangles) {
            throw Engine::InvalidOperationError(Engine::Format("Unsupported topology type: {0}", "Lines"));
        }
        indices.insert(indices.end(), part.Indices.begin(), part.Indices.end());
    }
    return true;
}

bool DefaultMesh::TryGetMeshData(std::vector<Vector3>& vertices, std::vector<int>& indices,
                                 std::vector<uint8_t>& areas) const {
    const bool found = VessinRecastUtility::TryGetMeshData(_mesh, vertices, indices);
    // Three indices make a triangle: 36 indices give 12 areas, and a missing mesh gives none.
    areas.assign(indices.size() / 3, _area);
    return found;
}

std::string DefaultMesh::ToString() const { return _mesh ? _mesh->Name() : ""; }

bool RecastMesh::TryGetMeshData(std::vector<Vector3>& vertices, std::vector<int>& indices,
                                std::vector<uint8_t>& areas) const {
    const auto renderer = GetComponent<Engine::MeshRenderer>();
    // A mesh set on the component wins over the renderer's; with neither, the empty reference
    // makes the call answer false. The transform is left empty because only the mesh data is read.
    return DefaultMesh({}, _mesh || !renderer ? _mesh : renderer->GetMesh(), _area)
        .TryGetMeshData(vertices, indices, areas);
}

bool RecastMeshCollector::TryGetMesh(RecastMesh& component, Engine::Ref<RecastMesh>& mesh) const {
    mesh = component;
    return true;
}

bool MeshFilterCollector::TryGetMesh(Engine::MeshRenderer& component, DefaultMesh& mesh) const {
    mesh = {component.GetTransform().LocalToWorld(), component.GetMesh(), 1};
    // Renderers without a mesh are dropped here, whereas a RecastMesh without one gets as far as
    // Append and its warning.
    return static_cast<bool>(component.GetMesh());
}

void TriangleCollector::Append(const Interfaces::IMesh& source, CollectedTriangles& collected) {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    std::vector<uint8_t> areas;
    if (!source.TryGetMeshData(vertices, indices, areas))
        return Engine::Log::Warning("Can't get mesh data from " + source.ToString());

    // A mirroring transform turns the faces inside out, and the ground would then count as a ceiling.
    const Engine::Matrix4 localToWorld = source.LocalToWorld();
    if (glm::determinant(localToWorld) < 0) {
        // Swapping two corners reverses the winding: (0, 1, 2) becomes (1, 0, 2).
        for (size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i], indices[i + 1]);
    }
    // Has to run before the vertices are added, while TotalVertices is still the offset: after 100
    // vertices, index 2 becomes 102.
    for (const int index : indices) collected.Indices.push_back(index + collected.TotalVertices());
    for (const Vector3& vertex : vertices) {
        collected.Vertices.push_back(Engine::MultiplyPoint(localToWorld, vertex));
        collected.BoundingBox = RecastTypes::BoundingBox::Merge(collected.BoundingBox, collected.Vertices.back());
    }
    collected.Areas.insert(collected.Areas.end(), areas.begin(), areas.end());
}

}
