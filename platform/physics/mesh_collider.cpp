/*
 * Copies a mesh's vertices and triangle indices on waking, then lends them out with whatever scale
 * a shape is asked for.
 */
#include "platform/physics/mesh_collider.h"

#include "platform/assets/registry.h"
#include "platform/physics/world/collision_world.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace Engine {

REGISTER_TYPE(MeshCollider)

void MeshCollider::OnAwake() {
    if (const auto renderer = GetComponent<MeshRenderer>(); renderer && !_mesh) _mesh = renderer->GetMesh();
    // With no mesh the index list stays empty, and the body gets an empty compound that meets
    // nothing.
    if (!_mesh) return;
    for (const Vertex& vertex : _mesh->Geometry().Vertices) _vertices.push_back(vertex.Position);
    for (const SubMesh& part : _mesh->Geometry().SubMeshes) {
        if (part.Topology == MeshTopology::Triangles)
            _indices.insert(_indices.end(), part.Indices.begin(), part.Indices.end());
    }
}

Collision::Shape MeshCollider::ScaledShape(Vector3 scale) const {
    // HalfExtents carries the scale here, which the body multiplies into each vertex: x = 2 at
    // scale 3 becomes 6.
    return {
        .Type = Collision::Shape::Kind::Triangles, .HalfExtents = scale, .Vertices = _vertices, .Indices = _indices};
}

}
