// The base of the solvers that bend an animated pose towards a goal. None runs by itself: call Update after the
// animator has stepped.
#pragma once

#include <vector>

#include "platform/base/event.h"
#include "platform/scene/node.h"

namespace Engine {

class IkSolver : public Component {
public:
    // How much of the solution is used, 0 to 1.
    float PositionWeight() const { return _positionWeight; }
    void SetPositionWeight(float weight) { _positionWeight = Clamp01(weight); }
    // The goal, in world space.
    Vector3 IkPosition() const { return _ikPosition; }
    void SetIkPosition(Vector3 position) { _ikPosition = position; }
    // While there is one, every update takes the goal from it.
    const Ref<Transform>& Target() const { return _target; }
    void SetTarget(Ref<Transform> target) { _target = std::move(target); }

    bool Initiated() const { return _initiated; }
    // Stores the bones' present pose as their default. The first Update does so if nobody has.
    void Initiate();
    // Puts the bones back in their default pose.
    void FixTransforms();
    // A bone that nothing has posed since the last solve first has that solve undone, so solves never pile up.
    void Update();

    Event<> PreUpdate;
    Event<> PostUpdate;

    STORED_FIELDS(_positionWeight, _target)

private:
    struct LocalPose {
        Vector3 Position;
        Quaternion Rotation;
    };

    // What every update reads of a bone, together.
    struct Bone {
        Ref<Transform> Joint;
        LocalPose Unsolved, Solved;
    };

    // Every transform that Solve may change.
    virtual std::vector<Ref<Transform>> Bones() const = 0;
    virtual void Solve() = 0;

    // Also records the pose that the next solve starts from.
    void UndoLastSolve();
    void RecordSolved();

    float _positionWeight = 1;
    Ref<Transform> _target;
    Vector3 _ikPosition;
    std::vector<Bone> _bones;
    // The default pose of each bone, apart, as only FixTransforms reads it.
    std::vector<LocalPose> _defaults;
    bool _initiated = false;
};

}
