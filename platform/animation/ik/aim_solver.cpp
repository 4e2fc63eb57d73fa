#include "platform/animation/ik/aim_solver.h"

#include "platform/assets/registry.h"
#include "platform/base/loop.h"
#include "platform/base/prefetch.h"
#include "platform/scene/pose_chain.h"

namespace Engine {
namespace {

// Turning a bone also moves the aimed transform, so each pass leaves a little for the next.
constexpr int MostAimPasses = 6;
constexpr float AimTolerance = 0.1f;  // degrees

// The poses from the chain down to the aimed transform, worked out while a solve turns the bones, and each link's place
// on that branch (-1 off it). One solve runs at a time, so the solvers share them, and the block stays in the cache
// from one figure to the next.
PoseChain branch;
std::vector<int> places;
const ResetHook resetBranch([] {
    branch = {};
    places = {};
});

}

REGISTER_TYPE(AimSolver)

void AimSolver::AskForOwnMemory() const {
    PrefetchBytes(this, sizeof(*this));
    if (!_chain.empty()) PrefetchBytes(_chain.data(), _chain.size() * sizeof(Link));
    if (!_unsolved.empty()) PrefetchBytes(_unsolved.data(), _unsolved.size() * sizeof(Quaternion));
    if (!_lastBranch.empty()) PrefetchBytes(_lastBranch.data(), _lastBranch.size() * sizeof(const Transform*));
    _aimed.Life().Prefetch();
    _poleTarget.Life().Prefetch();
}

// Only a guess: the branch is climbed again, and the asking never changes what a solve does.
void AimSolver::AskForListed() const {
    for (const Transform* joint : _lastBranch) AskForPose(*joint);
}

std::vector<Ref<Transform>> AimSolver::Bones() const {
    std::vector<Ref<Transform>> bones;
    for (const Link& link : _chain) bones.push_back(link.bone);
    return bones;
}

void AimSolver::Solve() {
    if (!_aimed || _chain.empty() || PositionWeight() <= 0 || !IsFinite(IkPosition())) return;
    _unsolved.clear();
    for (const Link& link : _chain) _unsolved.push_back(link.bone->LocalRotation());
    FindBranch();

    const Vector3 goal = ReachableGoal();
    const size_t aimed = branch.EndIndex();
    for (int pass = 0; pass < MostAimPasses; ++pass) {
        for (size_t i = 0; i < _chain.size(); ++i) Turn(i, goal);
        if (Angle(branch.Rotation(aimed) * _axis, goal - branch.Position(aimed)) < AimTolerance) break;
    }
    branch.Commit();
    branch.Clear();

    for (size_t i = 0; i < _chain.size() && PositionWeight() < 1; ++i) {
        Transform& bone = *_chain[i].bone;
        bone.SetLocalRotation(Slerp(_unsolved[i], bone.LocalRotation(), PositionWeight()));
    }
}

// Only the bones that the aimed transform hangs from move it: the branch runs from the highest of them down to it, and
// the rest are turned as they are.
void AimSolver::FindBranch() {
    branch.Clear();
    for (const Link& link : _chain) {
        if (branch.Empty() || branch.IndexOf(*link.bone) < 0) branch.Reset(*link.bone, *_aimed);
    }
    if (branch.Empty()) branch.Reset(*_aimed, *_aimed);
    places.clear();
    for (const Link& link : _chain) places.push_back(branch.IndexOf(*link.bone));
    _lastBranch.resize(branch.EndIndex() + 1);
    for (size_t i = 0; i < _lastBranch.size(); ++i) _lastBranch[i] = &branch.Joint(i);
}

Vector3 AimSolver::BonePosition(size_t link) {
    return places[link] < 0 ? _chain[link].bone->Position() : branch.Position(places[link]);
}

Quaternion AimSolver::BoneRotation(size_t link) {
    return places[link] < 0 ? _chain[link].bone->Rotation() : branch.Rotation(places[link]);
}

Vector3 AimSolver::ReachableGoal() {
    const Vector3 pivot = BonePosition(_chain.size() - 1);
    const Vector3 offset = IkPosition() - pivot;
    return Length(offset) < _minDistance ? pivot + Normalized(offset) * _minDistance : IkPosition();
}

void AimSolver::Turn(size_t link, Vector3 goal) {
    const size_t aimed = branch.EndIndex();
    const Vector3 wanted = Normalized(goal - branch.Position(aimed));
    Quaternion turn = FromToRotation(branch.Rotation(aimed) * _axis, wanted);
    if (_poleTarget && _poleWeight > 0) {
        const Vector3 lean = ProjectOnPlane(turn * (branch.Rotation(aimed) * _poleAxis), wanted);
        const Vector3 pole = ProjectOnPlane(_poleTarget->Position() - branch.Position(aimed), wanted);
        turn = AngleAxis(SignedAngle(lean, pole, wanted) * _poleWeight, wanted) * turn;
    }
    const Quaternion rotation = Normalized(Slerp(Quaternion(), turn, _chain[link].weight) * BoneRotation(link));
    if (places[link] < 0) {
        _chain[link].bone->SetRotation(rotation);
    } else {
        branch.SetRotation(places[link], rotation);
    }
}

}
