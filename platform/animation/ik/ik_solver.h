// The base of the solvers that bend an animated pose towards a goal. None runs by itself: call Update after the
// animator has stepped.
#pragma once

#include <array>
#include <cstring>
#include <vector>

#include "platform/scene/node.h"

namespace Engine {

// What runs after each update of a solver. There are few listeners, and they run at every update of every figure, so
// the solver holds them itself and a raise reads only each listener's life and the listener. As with an event, each is
// called in the order added while its owner lives, and one added during a raise waits for the next.
class SolverListeners {
public:
    template <class T>
    void Add(T* owner, void (T::*method)()) {
        static_assert(sizeof method == sizeof(Method));
        Listener listener{owner, Owner(owner), {}, &Call<T>};
        std::memcpy(listener.method.data(), &method, sizeof method);
        Add(std::move(listener));
    }
    bool IsEmpty() const { return _listeners.empty(); }
    void operator()() const;
    // Asks for the list, or, once it is at hand, for each listener's life and first line.
    void AskForList() const;
    void AskForListeners() const;

private:
    using Method = std::array<char, 2 * sizeof(void*)>;

    struct Listener {
        void* object;
        Owner life;
        Method method;
        void (*call)(void* object, const Method& method);
    };

    template <class T>
    static void Call(void* object, const Method& method) {
        void (T::*function)();
        std::memcpy(&function, method.data(), sizeof function);
        (static_cast<T*>(object)->*function)();
    }

    void Add(Listener listener);

    std::vector<Listener> _listeners;
    mutable int _raising = 0;
};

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
    // Asks for what an update reads, without waiting for any of it: first for the solver's own memory, its bones'
    // records and its target, then, once those are at hand, for what they point to. A caller that updates several
    // solvers asks each of them before the first update. Update asks for the second part itself unless it was asked.
    void AskAhead() const;
    void AskFurther() const;

    SolverListeners PostUpdate;

    STORED_FIELDS(_positionWeight, _target)

protected:
    // The solver's own memory and its lists; then what those lists point to, beyond the bones.
    virtual void AskForOwnMemory() const = 0;
    virtual void AskForListed() const {}
    // The lines of a transform that reading, writing and composing its pose touch.
    static void AskForPose(const Transform& joint);

private:
    struct LocalPose {
        Vector3 Position;
        Quaternion Rotation;
    };

    // What every update reads of a bone, together. The joint is held apart from its life, as a Ref holds them, so
    // that the transform can be asked for at the same time as its life instead of after it.
    struct Bone {
        Transform* Joint;
        Owner Life;
        LocalPose Unsolved, Solved;
    };

    // Every transform that Solve may change.
    virtual std::vector<Ref<Transform>> Bones() const = 0;
    virtual void Solve() = 0;

    // As dereferencing the bone's Ref would: a bone that is gone throws.
    static Transform& Joint(const Bone& bone) {
        if (!bone.Life.IsAlive()) ThrowMissingObject();
        return *bone.Joint;
    }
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
    mutable bool _askedFurther = false;
};

}
