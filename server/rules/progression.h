// The growth of a balance value with a level. The game shows prices and thresholds with it and the backend charges by
// it, so both must get the same float to the bit.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace Rules {

enum class ProgressionFunc : int { Geo, Exp };
enum class ProgressionReduction : int { Floating, Ceil, Floor, Round };

struct Progression {
    float Base = 0;
    ProgressionFunc Func = ProgressionFunc::Exp;
    ProgressionReduction Reduction = ProgressionReduction::Floating;
    float Value = 0;
    float Coef = 1;

    float At(int level) const { return Reduce(level == 1 ? Base : Grow(static_cast<float>(level) - 1)); }

private:
    float Grow(float steps) const {
        if (Func == ProgressionFunc::Exp) return Base + Value * std::pow(steps, Coef);
        if (Func != ProgressionFunc::Geo) return Base;
        const float ratio = std::clamp(Coef + 1, -1.0f, std::numeric_limits<float>::max());
        return Base + Value * std::pow(ratio, steps) - Value;
    }

    float Reduce(float value) const {
        switch (Reduction) {
            case ProgressionReduction::Ceil: return std::ceil(value);
            case ProgressionReduction::Floor: return std::floor(value);
            case ProgressionReduction::Round: return std::nearbyint(value);  // Halves go to the even neighbour.
            default: return value;
        }
    }
};

}  // namespace Rules
