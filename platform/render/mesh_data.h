#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <limits>
#include <string>
#include <vector>

#include "platform/render/device_copy.h"
#include "platform/render/vertex.h"

namespace Engine {

enum class MeshTopology : uint8_t { Triangles, Lines };

// The part of a mesh that one material draws. Triangles run clockwise when seen from outside.
struct SubMesh {
    std::vector<uint32_t> Indices;
    MeshTopology Topology = MeshTopology::Triangles;
};

// A box along the axes, grown point by point. It starts out empty.
struct Extent {
    glm::vec3 Min{std::numeric_limits<float>::max()};
    glm::vec3 Max{-std::numeric_limits<float>::max()};

    bool IsEmpty() const { return !(Min.x <= Max.x); }
    glm::vec3 Center() const { return (Min + Max) / 2.0f; }
    glm::vec3 Size() const { return Max - Min; }
    void Add(glm::vec3 point);
    void Add(const Extent& other);
    Extent Transformed(const glm::mat4& matrix) const;

    // False only when it lies wholly outside what a view-projection matrix sees.
    bool MayBeSeenBy(const glm::mat4& viewProjection) const;
};

// The geometry of a mesh. After changing it, call `Commit`.
struct MeshData {
    static constexpr size_t MaxJoints = 32;

    std::vector<Vertex> Vertices;
    std::vector<SubMesh> SubMeshes;
    std::vector<std::string> Joints;  // empty for a rigid mesh; entry 0 stands for the renderer's own node

    // Derived by `Commit`.
    Extent Box;
    std::vector<Extent> JointBoxes;
    bool Plated = false;
    uint32_t Revision = 0;

    mutable DeviceSlot OnDevice;

    // An index or a joint out of range is an error.
    void Commit();
};

}
