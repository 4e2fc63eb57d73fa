// The third-person camera: behind and above its target, looking ahead of it, lagging a little behind fast moves, and
// coming closer when scenery is in the way.
#pragma once

#include "game/presentation/camera/camera_configurations.h"
#include "game/presentation/camera/camera_interfaces.h"

namespace GameCore::Cameras {

// The target has to outlive the behaviour.
template <std::derived_from<Interfaces::ICameraTarget> T>
class CameraBehaviorBase : public Interfaces::ICameraBehaviour {
public:
    T& CameraTarget() const { return *_cameraTarget; }
    void ChangeTarget(T& target) { _cameraTarget = &target; }
    void ResetState() override {}

protected:
    explicit CameraBehaviorBase(T& target) : _cameraTarget(&target) {}

private:
    T* _cameraTarget;
};

}

namespace GameCore::Cameras::Behaviors {

// The behaviour's state and arithmetic, which are the same for every type of target.
class DirectionFollower {
public:
    static constexpr float MaxDirectionLerp = 1;

    explicit DirectionFollower(const Configurations::CameraDirectionConfiguration& config) : _config(config) {}

    void Update(const Interfaces::ICameraTarget& target, Interfaces::ICameraTransform& camera);
    void Reset();

private:
    void UpdateLag(Engine::Quaternion frame, Engine::Vector3 forward, Engine::Vector3 up);
    void UpdateOcclusion(Engine::Vector3 nearPoint, Engine::Vector3 farPoint);
    Engine::Quaternion LocalRotation(float halfFov) const;

    const Configurations::CameraDirectionConfiguration& _config;
    float _directionLerp = MaxDirectionLerp;  // 0 at the near point, 1 at the far one
    Engine::Vector3 _targetPosition;          // smoothed
    Engine::Vector3 _cachedPosition;
    Engine::Vector3 _oldFwd;
    Engine::Vector3 _localDumpOffset;
    Engine::Vector3 _dampVelocity;
    bool _wantReset = false;
};

template <class T>
class LookAtDirectionCameraBehavior final : public CameraBehaviorBase<T> {
public:
    LookAtDirectionCameraBehavior(T& target, const Configurations::CameraDirectionConfiguration& config)
        : CameraBehaviorBase<T>(target), _follower(config) {}

    void UpdateCameraBehaviour(Interfaces::ICameraTransform& cameraTransform) override {
        _follower.Update(this->CameraTarget(), cameraTransform);
    }
    void ResetState() override { _follower.Reset(); }

private:
    DirectionFollower _follower;
};

}
