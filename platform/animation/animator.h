// Poses the nodes below it by a controller's states. While enabled it advances by itself, after the updates; a disabled
// one can be advanced by hand. Parameters, states and layers that the controller lacks are ignored.
#pragma once

#include <functional>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/animation/rig.h"
#include "platform/base/event.h"

namespace Engine {

class Animator : public Component, public PosePull {
public:
    const Ref<AnimatorController>& Controller() const { return _controller; }
    // Another controller starts afresh.
    void SetController(Ref<AnimatorController> controller);

    void SetFloat(AnimatorKey parameter, float value);
    float GetFloat(AnimatorKey parameter);
    void SetBool(AnimatorKey parameter, bool value) { SetFloat(parameter, value); }
    bool GetBool(AnimatorKey parameter) { return GetFloat(parameter) != 0; }
    // A trigger stays set until a transition has used it.
    void SetTrigger(AnimatorKey parameter) { SetFloat(parameter, 1); }
    void ResetTrigger(AnimatorKey parameter) { SetFloat(parameter, 0); }

    void SetLayerWeight(int layer, float weight);
    // Starts the state at once, on the first layer that has it.
    void Play(AnimatorKey state);
    bool IsInState(AnimatorKey state, int layer = 0);

    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    void SetFireEvents(bool fire) { _fireEvents = fire; }
    void SetApplyRootMotion(bool apply) { _applyRootMotion = apply; }

    void Update(float seconds);
    // Looks for the clips' nodes again, after the model has changed.
    void Rebind();
    // While off, a step plays the states, the root motion and the events on as before and poses no node at all: for a
    // figure whose pose nothing reads for a while. A step has no memory of the pose of the one before, so the first
    // step after posing is on again poses the nodes as if every step had.
    void SetPosing(bool posing) { _posing = posing; }
    bool Posing() const { return _posing; }
    // Gives the nodes the pose of the last step that was taken without posing, as it would have given it then: for a
    // figure that something is about to read before the next step.
    void PoseLastStep();
    // The same, and the step still counts as unposed, so that PoseLastStep gives it again: for a reader between a step
    // and whatever its caller does with the step's pose after it.
    void ShowLastStep();
    // Puts the nodes' pose off until something reads the world pose of one of them, or of anything that hangs from
    // them: that read first calls PoseRead's handlers, or with none PoseLastStep, and the pose is then no longer put
    // off. For a figure that rests, whose pose only its readers ask for. Any step, rested or not, leaves it put off.
    void PoseWhenRead();
    // Forgets a pose put off, for a caller that gives the pose itself; a new controller, a rebinding and disabling do
    // too.
    void ForgetPoseWhenRead();
    bool PoseAwaitsReading() const { return _awaitsReading; }
    // Steps taken since the start, also for another controller: for a caller that puts a step's pose off and must tell
    // whether a read comes after a further step.
    uint32_t Steps() const { return _steps; }
    // Keeps the last step, posed or not, so that its pose can still be given after further steps: for a figure of
    // which something must be worked out from that step's pose, whatever comes after. A reset keeps it too, for a
    // caller that goes back to the rest pose itself; another controller forgets it.
    void KeepLastStep();
    // Gives the nodes the kept step's pose, as that step gave it or PoseLastStep would have, and forgets it. While the
    // kept step is the last one, that is PoseLastStep; after it, the last step's own pose can still be given.
    void PoseKeptStep();
    // Back to the start: the rest pose, the first states, and the controller's parameter values and layer weights.
    void WriteDefaultValues();
    // How often it has gone back to the start, also for another controller: a caller that puts off setting parameters
    // can tell whether the values that it would have set have been undone meanwhile.
    uint32_t Resets() const { return _resets; }

    // The first layer's root motion in the last step. The position is in world space.
    Vector3 DeltaPosition() const { return _deltaPosition; }
    Quaternion DeltaRotation() const { return _deltaRotation; }

    // This animator's copy of the first state behaviour that is a T.
    template <class T>
    std::shared_ptr<T> GetBehaviour() {
        EnsureStarted();
        for (const Behaviour& behaviour : _behaviours) {
            if (auto found = std::dynamic_pointer_cast<T>(behaviour.Copy)) return found;
        }
        return nullptr;
    }

    // After each step. A handler takes the root motion over: the animator then leaves its own node where it is.
    Event<> Moved;
    // (call, value) of a clip's event, once the step's pose is in place. Of blended clips only the strongest reports.
    Event<const std::string&, int> ClipEvent;
    // A pose put off by PoseWhenRead is read: the handler gives it.
    Event<> PoseRead;

    STORED_FIELDS(_controller, _speed, _applyRootMotion, _fireEvents)

private:
    using State = AnimatorController::State;
    using Transition = AnimatorController::Transition;

    struct PlayingState {
        int Index = 0;
        float Phase = 0;
        float Weight = 1;
    };

    struct LayerState {
        const AnimatorController::Layer* Definition;
        float Weight = 1;
        float FadeSeconds = 0;
        std::vector<PlayingState> Playing;  // the last is the current one; the others are fading out
    };

    struct Behaviour {
        const State* Owner;
        std::shared_ptr<StateBehaviour> Copy;
    };

    void OnEnable() override;
    void OnDisable() override;

    void Pull() override;
    void EnsureStarted();
    void Prefetch(int level) const;
    LayerState* FindLayer(int layer);
    float Value(int parameter, float fallback) const { return parameter < 0 ? fallback : _values[parameter]; }
    bool IsOpen(const Transition& transition, const PlayingState& current) const;
    void TakeTransitions();
    void Enter(LayerState& layer, int state, float fadeSeconds);
    static void Fade(LayerState& layer, float seconds);
    // Also gives the length of the state's blend: its clips' lengths by their weights.
    const std::vector<float>& WeighMotions(const State& state, float& length);
    RootMotion Advance(const LayerState& layer, PlayingState& playing, float seconds, bool moves);
    void Move(RootMotion motion);
    void Announce();

    Ref<AnimatorController> _controller;
    float _speed = 1;
    bool _applyRootMotion = false;
    bool _fireEvents = true;
    bool _posing = true;

    Rig _rig;
    // The nodes that hold a pose put off, found once a binding.
    std::vector<Ref<Transform>> _tops;
    bool _topsFound = false;
    bool _awaitsReading = false;
    uint32_t _steps = 0;
    std::vector<float> _values;
    std::vector<LayerState> _layers;
    std::vector<Behaviour> _behaviours;
    Vector3 _deltaPosition;
    Quaternion _deltaRotation;
    Subscription _hook;

    // The motions' weights of each blended state at the point last asked, since a state often stays at one point, and
    // the blend's length by them, which would read every clip of the state.
    struct Weighing {
        const State* Owner;
        Vector2 Point;
        std::vector<float> Weights;
        float Length = 0;
    };
    std::vector<Weighing> _weighings;

    // Scratch space of one step. Listeners are told only at its end, since they may change anything.
    std::vector<int> _usedTriggers;
    std::vector<const AnimationEvent*> _dueEvents;
    std::vector<std::pair<std::shared_ptr<StateBehaviour>, bool>> _dueBehaviours;  // true: entered

    // What the last step mixed, in its order: a clip at a phase and weight, or with no clip the end of a layer of that
    // weight; whether it posed no node, and whether there has been a step since the start.
    struct Mixed {
        const AnimationClip* Clip;
        float Phase;
        float Weight;
        bool Additive;
    };
    std::vector<Mixed> _mixed;
    bool _stepUnposed = false;
    bool _stepped = false;
    void Pose(const std::vector<Mixed>& mixed);
    // Lets go of the last step's mix, or hands it on as the kept one.
    void ForgetLastStep();
    // The step that KeepLastStep kept, while it has not been posed, and whether it is still the last step.
    std::vector<Mixed> _kept;
    bool _keeps = false;
    bool _keptIsLast = false;
    uint32_t _resets = 0;
};

}
