// A collider in the exact shape of a mesh, for scenery such as ramps. It is a surface, with no inside.
#pragma once

#include <vector>

#include "platform/physics/collider.h"

namespace Engine {

class Mesh;

class MeshCollider : public Collider {
public:
    STORED_FIELDS_WITH(Collider, _mesh)

private:
    void OnAwake() override;
    Collision::Shape ScaledShape(Vector3 scale) const override;

    Ref<Mesh> _mesh;  // by default that of the node's MeshRenderer
    std::vector<Vector3> _vertices;
    std::vector<int> _indices;
};

}
