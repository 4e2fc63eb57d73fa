/*
 * Walks the history from the newest sample to the oldest and blends the two samples around the
 * wanted time.
 */
#include "game/ecs/entities/replication/interpolator.h"

namespace GameLayer::Network {

bool Interpolator::Interpolate(float interpolateTime, TransformSnapshot& snapshot) {
    // A lone sample is returned whatever the time, with its velocity.
    if (HistoryCount() == 1) {
        snapshot = HistorySnapshot(0).Value;
        return true;
    }
    for (int age = 1; age < HistoryCount(); ++age) {
        const auto [newerTime, newer] = HistorySnapshot(age - 1);
        if (interpolateTime >= newerTime) {
            snapshot = {newer.Position(), {0, 0, 0}, newer.LookRotation()};
            return true;
        }
        const auto [olderTime, older] = HistorySnapshot(age);
        if (olderTime < interpolateTime) {
            // The divisor is positive, as the time lies between the samples: for 10.0 and 10.4,
            // time 10.1 gives 0.25.
            const float part = (interpolateTime - olderTime) / (newerTime - olderTime);
            snapshot = {Engine::LerpUnclamped(older.Position(), newer.Position(), part),
                        Engine::LerpUnclamped(older.Velocity(), newer.Velocity(), part),
                        Engine::LerpUnclamped(older.LookRotation(), newer.LookRotation(), part)};
            return true;
        }
    }
    // Reached when the history is empty or the time is not after its oldest sample.
    snapshot = {};
    return false;
}

}
