// Navigation as two components, for small scenes that need no baked mesh: a surface, and agents that walk on it.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/scene/node.h"

namespace Engine {

namespace Navigation {
struct Mesh;
}

// When it wakes, makes a navigation mesh of the meshes at and below its node.
class NavMeshSurface : public Component {
public:
    // On the first surface of the loaded scenes: the nearest point within the distance.
    static std::optional<Vector3> SamplePosition(Vector3 point, float maxDistance);
    // The corners from one point to another, or to the nearest that can be reached. Empty when either is off the mesh.
    static std::vector<Vector3> FindPath(Vector3 from, Vector3 to);

    int ExecutionOrder() const override { return -100; }

private:
    void OnAwake() override;
    static Navigation::Mesh* Current();

    std::shared_ptr<Navigation::Mesh> _mesh;
};

enum class NavMeshPathStatus { Complete, Partial, Invalid };

// Walks its node to a destination at an even speed. Agents do not avoid each other.
class NavMeshAgent : public Component {
public:
    // False when there is no path.
    bool SetDestination(Vector3 destination);
    NavMeshPathStatus PathStatus() const { return _status; }
    // Along the path; infinite without one.
    float RemainingDistance() const;
    float StoppingDistance() const { return _stoppingDistance; }
    float Height() const { return _height; }

    STORED_FIELDS(_speed, _angularSpeed, _stoppingDistance, _height, _baseOffset)

private:
    void OnUpdate() override;
    Vector3 Feet() const { return GetTransform().Position() - Axis::Up * _baseOffset; }

    float _speed = 3.5f;
    float _angularSpeed = 360;
    float _stoppingDistance = 0.1f;
    float _height = 2;
    float _baseOffset = 0;  // of the node above the ground

    std::vector<Vector3> _corners;  // those still ahead
    NavMeshPathStatus _status = NavMeshPathStatus::Invalid;
};

}
