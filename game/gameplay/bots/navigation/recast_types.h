// The values that the navigation code passes around: boxes, and the records of the navigation library.
#pragma once

#include <string>

#include "platform/base/maths.h"
#include "platform/navigation/records.h"

namespace Plugins::RecastNavigation::RecastTypes {

using Engine::Navigation::AgentParams;
using Engine::Navigation::AgentPropResult;
using Engine::Navigation::BuildSettings;
using Engine::Navigation::CrowdAgentState;
using Engine::Navigation::FindNearestPolyQuery;
using Engine::Navigation::FindRandomAroundQuery;
using Engine::Navigation::GeneratedData;
using Engine::Navigation::MoveRequestState;
using Engine::Navigation::PathFindQuery;
using Engine::Navigation::PathFindResult;
using Engine::Navigation::PolyPosition;
using Engine::Navigation::RaycastHit;
using Engine::Navigation::RaycastQuery;

// An axis-aligned box. Its faces belong to it.
struct BoundingBox {
    Engine::Vector3 Min{};
    Engine::Vector3 Max{};

    // Inside out, so that merging anything into it gives just that thing.
    static BoundingBox Empty();
    static BoundingBox FromCenter(Engine::Vector3 center, Engine::Vector3 size);
    static BoundingBox FromVessinBounds(const Engine::Bounds& bounds);
    static BoundingBox Merge(const BoundingBox& box, Engine::Vector3 point);
    static BoundingBox Merge(const BoundingBox& box1, const BoundingBox& box2);
    static bool Intersects(const BoundingBox& box1, const BoundingBox& box2) { return box1.Intersects(box2); }
    static bool ContainsPoint(const BoundingBox& box, Engine::Vector3 point) { return box.ContainsPoint(point); }

    bool IsValid() const;
    Engine::Vector3 Center() const { return (Min + Max) / 2.0f; }
    Engine::Vector3 Extent() const { return Size() / 2.0f; }
    Engine::Vector3 Size() const { return Max - Min; }
    bool Intersects(const BoundingBox& other) const;
    bool ContainsPoint(Engine::Vector3 point) const { return Intersects({point, point}); }
    void Expand(float amount);
    Engine::Bounds ToVessinBounds() const;
    std::string ToString() const;
};

}
