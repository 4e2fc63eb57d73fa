// Turns the buffered transform samples of a character that another client manages into its transform a moment ago.
#pragma once

#include "game/core/networking/interpolator_base.h"
#include "game/ecs/model/game/transform_snapshot.h"

namespace GameLayer::Network {

class Interpolator final : public Utility::Networking::InterpolatorBase<
                               ::Entities::Components::Common::WorldTransforms::Remote::TransformSnapshot> {
public:
    using TransformSnapshot = ::Entities::Components::Common::WorldTransforms::Remote::TransformSnapshot;

    Interpolator() : InterpolatorBase(HistorySeconds) {}

    // Past the newest sample the character stands still there: nothing is extrapolated.
    bool Interpolate(float interpolateTime, TransformSnapshot& snapshot) override;
    void ToInterpolationTime(float& convertTime) const override { convertTime -= Delay(); }

private:
    static constexpr float HistorySeconds = 5;
};

}
