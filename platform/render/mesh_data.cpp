/*
 * Checks mesh geometry, derives its bounds and tests boxes against a view. Commit has to run after
 * vertices, indices or joints change, since the boxes, the plated flag and the revision are set
 * there.
 */
#include "platform/render/mesh_data.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "platform/base/errors.h"

namespace Engine {

void Extent::Add(glm::vec3 point) {
    Min = glm::min(Min, point);
    Max = glm::max(Max, point);
}

void Extent::Add(const Extent& other) {
    Min = glm::min(Min, other.Min);
    Max = glm::max(Max, other.Max);
}

Extent Extent::Transformed(const glm::mat4& matrix) const {
    // An empty extent has a minimum above its maximum, and its size would overflow to minus
    // infinity, so it is passed on as empty.
    if (IsEmpty()) return {};
    glm::vec3 center = matrix * glm::vec4(Center(), 1);
    glm::vec3 half = Size() / 2.0f;
    // Adds up how far each turned half-side reaches along the world axes. Halves of (1, 2, 3)
    // turned by 90 degrees about y reach (3, 2, 1).
    glm::vec3 reach = glm::abs(matrix[0]) * half.x + glm::abs(matrix[1]) * half.y + glm::abs(matrix[2]) * half.z;
    return {center - reach, center + reach};
}

bool Extent::MayBeSeenBy(const glm::mat4& viewProjection) const {
    if (IsEmpty()) return false;
    glm::mat4 rows = glm::transpose(viewProjection);
    glm::vec4 center(Center(), 1);
    glm::vec3 half = Size() / 2.0f;
    for (int axis = 0; axis < 3; ++axis) {
        for (glm::vec4 plane : {rows[3] + rows[axis], rows[3] - rows[axis]}) {
            // The second term is the box's reach towards the plane, so a negative sum puts even
            // its nearest corner outside. A box near a corner of the view can pass all the planes
            // and still be out of sight.
            if (glm::dot(plane, center) + glm::dot(glm::abs(glm::vec3(plane)), half) < 0) return false;
        }
    }
    return true;
}

void MeshData::Commit() {
    if (Joints.size() > MaxJoints) throw InvalidDataError("A mesh has more than 32 joints");
    for (const SubMesh& part : SubMeshes) {
        if (std::ranges::any_of(part.Indices, [&](uint32_t index) { return index >= Vertices.size(); })) {
            throw IndexOutOfRangeError("A mesh names a vertex that it does not have");
        }
    }
    Box = {};
    JointBoxes.assign(Joints.size(), {});
    Plated = false;
    for (const Vertex& vertex : Vertices) {
        Box.Add(vertex.Position);
        Plated |= vertex.Surface.w != 0;
        if (Joints.empty()) continue;
        if (vertex.Joint >= Joints.size()) throw IndexOutOfRangeError("A mesh names a joint that it does not have");
        JointBoxes[vertex.Joint].Add(vertex.Position);
    }
    // Unique among all meshes, so that a revision also tells one mesh from another.
    static uint32_t lastRevision = 0;
    Revision = ++lastRevision;
}

}
