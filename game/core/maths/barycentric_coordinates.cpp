/*
 * Finds a point's weights as ratios of signed areas: two come from cross products, and a shared
 * helper derives the third so that they sum to one, then tests the result.
 */
#include "game/core/maths/barycentric_coordinates.h"

#include "platform/base/format.h"

namespace Utility::Maths {
namespace {

bool CompleteWeights(float u, float v, BarycentricCoordinates& coord) {
    coord = {u, v, 1 - (u + v)};
    // A triangle without area gives infinite or NaN weights, which fail these tests.
    return u >= 0 && v >= 0 && u + v <= 1;
}

float PlanarCross(Engine::Vector2 a, Engine::Vector2 b) { return a.x * b.y - a.y * b.x; }

}

bool BarycentricCoordinates::FromTriangle2D(Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 c,
                                            Engine::Vector2 point, BarycentricCoordinates& coord) {
    // Twice the signed area. Its sign follows the winding and cancels in the ratios, so the
    // corners may run either way round.
    const float area = PlanarCross(b - a, c - a);
    return CompleteWeights(PlanarCross(point - a, c - a) / area, PlanarCross(b - a, point - a) / area, coord);
}

bool BarycentricCoordinates::FromTriangle(Engine::Vector3 a, Engine::Vector3 b, Engine::Vector3 c,
                                          Engine::Vector3 point, BarycentricCoordinates& coord) {
    const Engine::Vector3 normal = glm::cross(b - a, c - b);
    const float squaredArea = glm::dot(normal, normal);
    return CompleteWeights(glm::dot(normal, glm::cross(c - b, point - b)) / squaredArea,
                           glm::dot(normal, glm::cross(a - c, point - c)) / squaredArea, coord);
}

std::string BarycentricCoordinates::ToString() const {
    return Engine::Format("U: {0}, V: {1}, W: {2}, IsValid: {3}", U, V, W, IsValid());
}

}
