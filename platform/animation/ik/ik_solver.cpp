#include "platform/animation/ik/ik_solver.h"

#include <algorithm>

#include "platform/base/prefetch.h"

namespace Engine {

// Those that are gone leave the list here, but not while a raise walks it.
void SolverListeners::Add(Listener listener) {
    if (_raising == 0) std::erase_if(_listeners, [](const Listener& other) { return !other.life.IsAlive(); });
    _listeners.push_back(std::move(listener));
}

void SolverListeners::operator()() const {
    ++_raising;
    struct Done {
        int& raising;
        ~Done() { --raising; }
    } done{_raising};
    for (size_t i = 0, count = _listeners.size(); i < count; ++i) {
        const Listener& listener = _listeners[i];
        if (!listener.life.IsAlive()) continue;
        // The call may add to the list, which moves it.
        const Method method = listener.method;
        listener.call(listener.object, method);
    }
}

void SolverListeners::AskForList() const {
    if (!_listeners.empty()) PrefetchBytes(_listeners.data(), _listeners.size() * sizeof(Listener));
}

void SolverListeners::AskForListeners() const {
    for (const Listener& listener : _listeners) {
        listener.life.Prefetch();
        PrefetchLine(listener.object);
    }
}

void IkSolver::Initiate() {
    _bones.clear();
    _defaults.clear();
    for (const Ref<Transform>& joint : Bones()) {
        if (!joint) continue;
        const LocalPose pose{joint->LocalPosition(), joint->LocalRotation()};
        _bones.push_back({joint.Get(), joint.Life(), pose, pose});
        _defaults.push_back(pose);
    }
    _initiated = true;
}

void IkSolver::FixTransforms() {
    for (size_t i = 0; i < _bones.size(); ++i) {
        Transform& joint = Joint(_bones[i]);
        joint.SetLocalPosition(_defaults[i].Position);
        joint.SetLocalRotation(_defaults[i].Rotation);
    }
}

void IkSolver::AskAhead() const {
    AskForOwnMemory();
    if (!_bones.empty()) PrefetchBytes(_bones.data(), _bones.size() * sizeof(Bone));
    _target.Life().Prefetch();
    PostUpdate.AskForList();
}

// A transform's pose lies past its first line, which holds only what it has of a component.
void IkSolver::AskForPose(const Transform& joint) {
    PrefetchBytes(reinterpret_cast<const char*>(&joint) + CacheLineBytes, sizeof(Transform) - CacheLineBytes);
}

void IkSolver::AskFurther() const {
    for (const Bone& bone : _bones) {
        bone.Life.Prefetch();
        AskForPose(*bone.Joint);
    }
    PostUpdate.AskForListeners();
    AskForListed();
    _askedFurther = true;
}

void IkSolver::Update() {
    if (!_initiated) Initiate();
    if (!_askedFurther) AskFurther();
    _askedFurther = false;
    UndoLastSolve();
    if (_target) _ikPosition = _target->Position();
    Solve();
    PostUpdate();
    RecordSolved();
}

// What is left of the last solve goes back to the pose that it started from; what has been posed since is the pose to
// start from now.
void IkSolver::UndoLastSolve() {
    for (Bone& bone : _bones) {
        Transform& joint = Joint(bone);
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
    for (Bone& bone : _bones) {
        const Transform& joint = Joint(bone);
        bone.Solved = {joint.LocalPosition(), joint.LocalRotation()};
    }
}

}
