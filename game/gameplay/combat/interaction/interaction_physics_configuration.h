// The layers that shots, sight and interest look at, and the reach of interaction and aim assist.
#pragma once

#include "game/core/config/game_config_base.h"
#include "platform/assets/layers.h"

namespace GameCore::InteractionSystem::Configs {

class TargetingInfo {
public:
    // Metres.
    float BaseTargetingRadius() const { return _baseTargetingRadius; }
    // The cone's full angle, in degrees.
    float ScanAngle() const { return _scanAngle; }
    // 0 to 1: how much nearness counts, against lying on the line of sight.
    float TargetingForwardBalance() const { return _targetingForwardBalance; }

    STORED_FIELDS(_baseTargetingRadius, _scanAngle, _targetingForwardBalance)

private:
    float _baseTargetingRadius = 0;
    float _scanAngle = 0;
    float _targetingForwardBalance = 0;
};

class InteractionPhysicsConfiguration final : public Configuration::GameConfigBase {
public:
    Engine::LayerMask HitBoxQueryMask() const { return _hitBoxQueryMask; }
    // What blocks shots and sight.
    Engine::LayerMask EnvironmentObstaclesMask() const { return _environmentObstaclesMask; }
    Engine::LayerMask InteractionMask() const { return _interactionMask; }
    float AvatarInteractionRadius() const { return _avatarInteractionRadius; }
    const TargetingInfo& PlayerTargetingInfo() const { return _playerTargetingInfo; }
    const TargetingInfo& BotTargetingInfo() const { return _botTargetingInfo; }

    STORED_FIELDS(_hitBoxQueryMask, _environmentObstaclesMask, _interactionMask, _avatarInteractionRadius,
                  _playerTargetingInfo, _botTargetingInfo)

private:
    Engine::LayerMask _hitBoxQueryMask;
    Engine::LayerMask _environmentObstaclesMask;
    Engine::LayerMask _interactionMask;
    float _avatarInteractionRadius = 0;
    TargetingInfo _playerTargetingInfo;
    TargetingInfo _botTargetingInfo;
};

}
