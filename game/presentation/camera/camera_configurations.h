// The tuning of the match's camera.
#pragma once

#include "game/core/config/game_config_base.h"
#include "platform/assets/layers.h"
#include "platform/base/maths.h"

namespace GameCore::Cameras::Configurations {

// The camera stands on the line from a near point to a far one, both in the target's frame. They must lie apart.
class CameraDirectionConfiguration : public Configuration::GameConfigBase {
public:
    float MaxCameraHeight = 6;
    float MinCameraHeight = 2;
    float MaxCameraFwdOffset = -4;
    float MinCameraFwdOffset = -0.2f;
    float VisibilityRange = 25;  // how far ahead the upper edge of the view meets the ground
    float OcclusionRadius = 0.2f;
    Engine::LayerMask CollisionLayerMask;
    float MovementSpeed = 3;  // back out, once nothing is in the way
    // The lag behind fast moves and turns, by axis.
    Engine::Vector3 DumpTime{0.15f, 0.15f, 0.15f};
    Engine::Vector3 DumpMaxSpeed{20, 20, 20};
    Engine::Vector3 OffsetMultiplier{1, 1, 1};
    bool DampingEnabled = false;
    float Smoothing = 0;  // of the target's position; 0 is none

    STORED_FIELDS(MaxCameraHeight, MinCameraHeight, MaxCameraFwdOffset, MinCameraFwdOffset, VisibilityRange,
                  OcclusionRadius, CollisionLayerMask, MovementSpeed, DumpTime, DumpMaxSpeed, OffsetMultiplier,
                  DampingEnabled, Smoothing)
};

class AvatarVisibilityConfiguration : public Configuration::GameConfigBase {
public:
    // Characters within it count as seen.
    float VisibilityRange = 15;

    STORED_FIELDS(VisibilityRange)
};

}
