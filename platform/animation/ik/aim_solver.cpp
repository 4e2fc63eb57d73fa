#include "platform/animation/ik/aim_solver.h"

#include "platform/assets/registry.h"

namespace Engine {
namespace {

// Turning a bone also moves the aimed transform, so each pass leaves a little for the next.
constexpr int MostAimPasses = 6;
constexpr float AimTolerance = 0.1f;  // degrees

}

REGISTER_TYPE(AimSolver)

std::vector<Ref<Transform>> AimSolver::Bones() const {
    std::vector<Ref<Transform>> bones;
    for (const Link& link : _chain) bones.push_back(link.bone);
    return bones;
}

void AimSolver::Solve() {
    if (!_aimed || _chain.empty() || PositionWeight() <= 0 || !IsFinite(IkPosition())) return;
    _unsolved.clear();
    for (const Link& link : _chain) _unsolved.push_back(link.bone->LocalRotation());

    const Vector3 goal = ReachableGoal();
    for (int pass = 0; pass < MostAimPasses; ++pass) {
        for (const Link& link : _chain) Turn(link, goal);
        if (Angle(_aimed->TransformDirection(_axis), goal - _aimed->Position()) < AimTolerance) break;
    }

    for (size_t i = 0; i < _chain.size() && PositionWeight() < 1; ++i) {
        Transform& bone = *_chain[i].bone;
        bone.SetLocalRotation(Slerp(_unsolved[i], bone.LocalRotation(), PositionWeight()));
    }
}

Vector3 AimSolver::ReachableGoal() const {
    const Vector3 pivot = _chain.back().bone->Position();
    const Vector3 offset = IkPosition() - pivot;
    return Length(offset) < _minDistance ? pivot + Normalized(offset) * _minDistance : IkPosition();
}

void AimSolver::Turn(const Link& link, Vector3 goal) const {
    const Vector3 wanted = Normalized(goal - _aimed->Position());
    Quaternion turn = FromToRotation(_aimed->TransformDirection(_axis), wanted);
    if (_poleTarget && _poleWeight > 0) {
        const Vector3 lean = ProjectOnPlane(turn * _aimed->TransformDirection(_poleAxis), wanted);
        const Vector3 pole = ProjectOnPlane(_poleTarget->Position() - _aimed->Position(), wanted);
        turn = AngleAxis(SignedAngle(lean, pole, wanted) * _poleWeight, wanted) * turn;
    }
    link.bone->SetRotation(Normalized(Slerp(Quaternion(), turn, link.weight) * link.bone->Rotation()));
}

}
