#include "platform/animation/ik/ik_solver.h"

namespace Engine {

void IkSolver::Initiate() {
    _bones.clear();
    _defaults.clear();
    for (const Ref<Transform>& joint : Bones()) {
        if (!joint) continue;
        const LocalPose pose{joint->LocalPosition(), joint->LocalRotation()};
        _bones.push_back({joint, pose, pose});
        _defaults.push_back(pose);
    }
    _initiated = true;
}

void IkSolver::FixTransforms() {
    for (size_t i = 0; i < _bones.size(); ++i) {
        _bones[i].Joint->SetLocalPosition(_defaults[i].Position);
        _bones[i].Joint->SetLocalRotation(_defaults[i].Rotation);
    }
}

void IkSolver::Update() {
    if (!_initiated) Initiate();
    UndoLastSolve();
    if (_target) _ikPosition = _target->Position();
    PreUpdate();
    Solve();
    PostUpdate();
    RecordSolved();
}

// What is left of the last solve goes back to the pose that it started from; what has been posed since is the pose to
// start from now.
void IkSolver::UndoLastSolve() {
    for (Bone& bone : _bones) {
        Transform& joint = *bone.Joint;
        const Vector3 position = joint.LocalPosition();
        if (position == bone.Solved.Position) {
            joint.SetLocalPosition(bone.Unsolved.Position);
            bone.Unsolved.Position = joint.LocalPosition();
        } else {
            bone.Unsolved.Position = position;
        }
        const Quaternion rotation = joint.LocalRotation();
        if (rotation == bone.Solved.Rotation) {
            joint.SetLocalRotation(bone.Unsolved.Rotation);
        } else {
            bone.Unsolved.Rotation = rotation;
        }
    }
}

void IkSolver::RecordSolved() {
    for (Bone& bone : _bones) bone.Solved = {bone.Joint->LocalPosition(), bone.Joint->LocalRotation()};
}

}
