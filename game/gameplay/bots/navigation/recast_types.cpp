/*
 * Implements the axis-aligned box in which collected geometry is measured. Merging grows a box
 * from Empty, and validity and overlap compare axis by axis with equality allowed, so flat boxes
 * are valid and touching ones intersect.
 */
#include "game/gameplay/bots/navigation/recast_types.h"

#include <cfloat>

#include "platform/base/format.h"

namespace Plugins::RecastNavigation::RecastTypes {

using Engine::Vector3;

// Merging the point (1, 2, 3) gives min(FLT_MAX, 1) = 1 and max(-FLT_MAX, 1) = 1 on x, so both
// corners become the point.
BoundingBox BoundingBox::Empty() { return {Vector3(FLT_MAX), Vector3(-FLT_MAX)}; }

BoundingBox BoundingBox::FromCenter(Vector3 center, Vector3 size) {
    return {center - size / 2.0f, center + size / 2.0f};
}

BoundingBox BoundingBox::FromVessinBounds(const Engine::Bounds& bounds) { return {bounds.Min(), bounds.Max()}; }

BoundingBox BoundingBox::Merge(const BoundingBox& box, Vector3 point) { return Merge(box, {point, point}); }

BoundingBox BoundingBox::Merge(const BoundingBox& box1, const BoundingBox& box2) {
    return {glm::min(box1.Min, box2.Min), glm::max(box1.Max, box2.Max)};
}

bool BoundingBox::IsValid() const { return glm::all(glm::lessThanEqual(Min, Max)); }

bool BoundingBox::Intersects(const BoundingBox& other) const {
    return glm::all(glm::lessThanEqual(Min, other.Max)) && glm::all(glm::lessThanEqual(other.Min, Max));
}

// The size grows by twice the amount on each axis; a negative amount beyond half the size turns
// the box inside out.
void BoundingBox::Expand(float amount) {
    Min -= amount;
    Max += amount;
}

Engine::Bounds BoundingBox::ToVessinBounds() const { return Engine::Bounds::FromMinMax(Min, Max); }

std::string BoundingBox::ToString() const { return Engine::Format("Minimum:{0} Maximum:{1}", Min, Max); }

}
