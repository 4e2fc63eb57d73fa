#include "platform/animation/ik/ik_solver.h"

namespace Engine {

void IkSolver::Initiate() {
    _bones.clear();
    for (const Ref<Transform>& joint : Bones()) {
        if (joint) _bones.push_back({joint});
    }
    for (const auto pose : {&Bone::Default, &Bone::Unsolved, &Bone::Solved}) Record(pose);
    _initiated = true;
}

void IkSolver::FixTransforms() {
    for (const Bone& bone : _bones) {
        bone.Joint->SetLocalPosition(bone.Default.Position);
        bone.Joint->SetLocalRotation(bone.Default.Rotation);
    }
}

void IkSolver::Update() {
    if (!_initiated) Initiate();
    UndoLastSolve();
    if (_target) _ikPosition = _target->Position();
    PreUpdate();
    Solve();
    PostUpdate();
    Record(&Bone::Solved);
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

void IkSolver::Record(LocalPose Bone::*pose) {
    for (Bone& bone : _bones) bone.*pose = {bone.Joint->LocalPosition(), bone.Joint->LocalRotation()};
}

}
