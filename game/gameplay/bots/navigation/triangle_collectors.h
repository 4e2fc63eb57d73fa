// Gathers the geometry that a navigation mesh is built from into one world-space triangle soup. A collector finds
// mesh sources in the scene; TriangleCollector reads them.
#pragma once

#include <vector>

#include "game/gameplay/bots/navigation/recast_types.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"

namespace Plugins::RecastNavigation::TriangleCollectors {

namespace Interfaces {

class IMesh {
public:
    virtual ~IMesh() = default;

    virtual Engine::Matrix4 LocalToWorld() const = 0;
    // Replaces the lists' contents: vertices in the mesh's own space, and three indices and one area per triangle.
    virtual bool TryGetMeshData(std::vector<Engine::Vector3>& vertices, std::vector<int>& indices,
                                std::vector<uint8_t>& areas) const = 0;
    virtual std::string ToString() const = 0;
};

// TMesh is an IMesh, or a handle of one.
template <class TMesh>
class IMeshCollector {
public:
    virtual ~IMeshCollector() = default;

    // Appends, and gives the number added.
    virtual int GetMeshes(std::vector<TMesh>& meshes) const = 0;
};

}

namespace VessinRecastUtility {

// False for a missing mesh. One that is not made of triangles is an invalid-operation error.
bool TryGetMeshData(const Engine::Ref<Engine::Mesh>& mesh, std::vector<Engine::Vector3>& vertices,
                    std::vector<int>& indices);
inline bool IsActive(const Engine::Node& node) { return node.ActiveInHierarchy(); }

}

class DefaultMesh : public Interfaces::IMesh {
public:
    DefaultMesh() = default;
    DefaultMesh(const Engine::Matrix4& localToWorld, Engine::Ref<Engine::Mesh> mesh, uint8_t area)
        : _localToWorld(localToWorld), _mesh(std::move(mesh)), _area(area) {}

    Engine::Matrix4 LocalToWorld() const override { return _localToWorld; }
    bool TryGetMeshData(std::vector<Engine::Vector3>& vertices, std::vector<int>& indices,
                        std::vector<uint8_t>& areas) const override;
    std::string ToString() const override;

private:
    Engine::Matrix4 _localToWorld;
    Engine::Ref<Engine::Mesh> _mesh;
    uint8_t _area = 0;
};

// Marks a piece of a map as ground or obstacle.
class RecastMesh : public Engine::Component, public Interfaces::IMesh {
public:
    Engine::Matrix4 LocalToWorld() const override { return GetTransform().LocalToWorld(); }
    bool TryGetMeshData(std::vector<Engine::Vector3>& vertices, std::vector<int>& indices,
                        std::vector<uint8_t>& areas) const override;
    std::string ToString() const override { return Name(); }

    STORED_FIELDS(_mesh, _area)

private:
    Engine::Ref<Engine::Mesh> _mesh;  // by default that of the node's MeshRenderer
    uint8_t _area = 1;                // 0: only in the way, never walked on
};

// Looks through the loaded scenes.
template <class TComponent, class TMesh>
class ComponentCollector : public Interfaces::IMeshCollector<TMesh> {
public:
    explicit ComponentCollector(bool includeInactive) : _includeInactive(includeInactive) {}

    int GetMeshes(std::vector<TMesh>& meshes) const override {
        const size_t before = meshes.size();
        const Engine::Search search = _includeInactive ? Engine::Search::IncludeInactive : Engine::Search::ActiveOnly;
        for (const Engine::Ref<TComponent>& component : Engine::FindComponents<TComponent>(search)) {
            if (TMesh mesh; Filter(*component) && TryGetMesh(*component, mesh)) meshes.push_back(std::move(mesh));
        }
        return static_cast<int>(meshes.size() - before);
    }

protected:
    virtual bool Filter(const TComponent& component) const = 0;
    virtual bool TryGetMesh(TComponent& component, TMesh& mesh) const = 0;

private:
    bool _includeInactive;
};

class RecastMeshCollector : public ComponentCollector<RecastMesh, Engine::Ref<RecastMesh>> {
public:
    using ComponentCollector::ComponentCollector;

    static const RecastMeshCollector ActiveOnly;

protected:
    bool Filter(const RecastMesh& component) const override {
        return VessinRecastUtility::IsActive(component.GetNode());
    }
    bool TryGetMesh(RecastMesh& component, Engine::Ref<RecastMesh>& mesh) const override;
};

// Takes every mesh that is drawn.
class MeshFilterCollector : public ComponentCollector<Engine::MeshRenderer, DefaultMesh> {
public:
    using ComponentCollector::ComponentCollector;

protected:
    bool Filter(const Engine::MeshRenderer& component) const override {
        return VessinRecastUtility::IsActive(component.GetNode());
    }
    bool TryGetMesh(Engine::MeshRenderer& component, DefaultMesh& mesh) const override;
};

struct CollectedTriangles {
    std::vector<Engine::Vector3> Vertices;
    std::vector<int> Indices;
    std::vector<uint8_t> Areas;
    // Not valid while nothing has been collected.
    RecastTypes::BoundingBox BoundingBox = RecastTypes::BoundingBox::Empty();

    int TotalVertices() const { return static_cast<int>(Vertices.size()); }
    int TotalTriangle() const { return static_cast<int>(Areas.size()); }
};

namespace TriangleCollector {

// A source without data is skipped with a warning.
void Append(const Interfaces::IMesh& source, CollectedTriangles& collected);

template <class TMesh>
CollectedTriangles Collect(const Interfaces::IMeshCollector<TMesh>& meshCollector) {
    std::vector<TMesh> sources;
    meshCollector.GetMeshes(sources);
    CollectedTriangles collected;
    for (const TMesh& source : sources) {
        if constexpr (std::derived_from<TMesh, Interfaces::IMesh>) {
            Append(source, collected);
        } else {
            Append(*source, collected);
        }
    }
    return collected;
}

}
}
