// Converts between a weapon's accuracy (0..1), its spread half-angle (radians), and the spread's radius at a distance.
#pragma once

#include <cmath>

#include "game/core/maths/math_utils.h"

namespace Utility::Maths {

class ShootingUtility {
public:
    static float AccuracyToSpreadAngle(float accuracy) { return (1 - accuracy) * 90 * MathUtils::DegToRad; }

    // The distance at which the spread reaches the radius; infinite for a weapon without spread.
    static float SpreadDistance(float spreadAngle, float targetRadius) {
        return static_cast<float>(targetRadius / std::sin(double{spreadAngle}));
    }
    static float AccuracyDistance(float radius, float accuracy) {
        return SpreadDistance(AccuracyToSpreadAngle(accuracy), radius);
    }

    static float SpreadByDistance(float spreadAngle, float distance) {
        return static_cast<float>(std::sin(double{spreadAngle}) * distance);
    }
};

}
