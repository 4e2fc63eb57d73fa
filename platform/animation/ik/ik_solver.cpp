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
    Record(&Bone::Unsolved);
    if (_target) _ikPosition = _target->Position();
    PreUpdate();
    Solve();
    PostUpdate();
    Record(&Bone::Solved);
}

void IkSolver::UndoLastSolve() {
    for (const Bone& bone : _bones) {
        if (bone.Joint->LocalPosition() == bone.Solved.Position) bone.Joint->SetLocalPosition(bone.Unsolved.Position);
        if (bone.Joint->LocalRotation() == bone.Solved.Rotation) bone.Joint->SetLocalRotation(bone.Unsolved.Rotation);
    }
}

void IkSolver::Record(LocalPose Bone::*pose) {
    for (Bone& bone : _bones) bone.*pose = {bone.Joint->LocalPosition(), bone.Joint->LocalRotation()};
}

}
