#include "platform/animation/animator.h"

#include <bit>
#include <cstring>
#include <deque>

#include "platform/assets/registry.h"
#include "platform/base/log.h"
#include "platform/base/loop.h"
#include "platform/base/prefetch.h"

namespace Engine {

REGISTER_TYPE(Animator)

void Animator::SetController(Ref<AnimatorController> controller) {
    if (controller == _controller) return;
    WriteDefaultValues();
    _controller = std::move(controller);
    _behaviours.clear();
    _weighings.clear();
    _rig = {};
    _keeps = false;
    ForgetPoseWhenRead();
    _topsFound = false;
}

void Animator::SetFloat(AnimatorKey parameter, float value) {
    EnsureStarted();
    const int index = _controller ? _controller->FindParameter(parameter) : -1;
    if (index >= 0 && std::isfinite(value)) _values[index] = value;
}

float Animator::GetFloat(AnimatorKey parameter) {
    EnsureStarted();
    return _controller ? Value(_controller->FindParameter(parameter), 0) : 0;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (LayerState* found = FindLayer(layer)) found->Weight = Clamp01(weight);
}

void Animator::Play(AnimatorKey state) {
    EnsureStarted();
    for (LayerState& layer : _layers) {
        const std::vector<State>& states = layer.Definition->states;
        const auto found = std::ranges::find(states, state, &State::key);
        if (found != states.end()) return Enter(layer, static_cast<int>(found - states.begin()), 0);
    }
}

bool Animator::IsInState(AnimatorKey state, int layer) {
    const LayerState* found = FindLayer(layer);
    return found && found->Definition->states[found->Playing.back().Index].key == state;
}

void Animator::Update(float seconds) {
    EnsureStarted();
    ForgetLastStep();
    ++_steps;
    _stepUnposed = !_posing;
    _stepped = true;
    Prefetch(0);
    seconds *= _speed;
    TakeTransitions();
    Prefetch(1);

    RootMotion motion;
    for (LayerState& layer : _layers) {
        Fade(layer, seconds);
        const bool moves = &layer == &_layers.front();
        for (PlayingState& playing : layer.Playing) {
            const RootMotion step = Advance(layer, playing, seconds, moves);
            if (moves) motion = {motion.move + step.move, motion.turn + step.turn};
        }
        if (_posing) _rig.EndLayer(layer.Weight, layer.Definition->additive);
        _mixed.push_back({nullptr, 0, layer.Weight, layer.Definition->additive});
        if (&layer == &_layers.front()) Prefetch(2);
    }
    Prefetch(3);
    if (_posing) _rig.Apply();
    Move(motion);
    Announce();
}

// What a step reads of this animator lies in a dozen small blocks, some of which are found only through others: the
// first level is asked for together at the start, and each further level once the work between has given the level
// before time to come in, so that no read waits on a chain of misses.
void Animator::Prefetch(int level) const {
    switch (level) {
        case 0:
            if (!_values.empty()) PrefetchLine(_values.data());
            for (const LayerState& layer : _layers) {
                if (!layer.Playing.empty()) PrefetchLine(layer.Playing.data());
            }
            if (!_weighings.empty()) PrefetchLine(_weighings.data());
            if (_posing) _rig.Prefetch(0);
            Moved.AskAhead(0);
            // The states that play are found through the lines just asked for, so they come last.
            for (const LayerState& layer : _layers) {
                for (const PlayingState& playing : layer.Playing)
                    PrefetchBytes(&layer.Definition->states[playing.Index], sizeof(State));
            }
            break;
        case 1:
            for (const LayerState& layer : _layers) {
                for (const PlayingState& playing : layer.Playing) {
                    const State& state = layer.Definition->states[playing.Index];
                    if (!state.motions.empty())
                        PrefetchBytes(state.motions.data(), state.motions.size() * sizeof(state.motions.front()));
                }
            }
            for (const Weighing& weighing : _weighings) {
                if (!weighing.Weights.empty()) PrefetchLine(weighing.Weights.data());
            }
            if (_posing) _rig.Prefetch(1);
            Moved.AskAhead(1);
            PrefetchBytes(&GetTransform(), sizeof(Transform));
            break;
        case 2:
            if (_posing) _rig.Prefetch(2);
            Moved.AskAhead(2);
            break;
        default: Moved.AskAhead(3); break;
    }
}

void Animator::PoseLastStep() {
    if (std::exchange(_stepUnposed, false)) Pose(_mixed);
}

void Animator::ShowLastStep() {
    if (_stepUnposed) Pose(_mixed);
}

void Animator::PoseWhenRead() {
    EnsureStarted();
    if (std::exchange(_awaitsReading, true)) return;
    if (!std::exchange(_topsFound, true)) _tops = _rig.Tops();
    const Ref<PosePull> pull(this);
    for (const Ref<Transform>& top : _tops) {
        if (Transform* const node = top.Get()) node->SetPull(pull);
    }
}

void Animator::ForgetPoseWhenRead() {
    if (!std::exchange(_awaitsReading, false)) return;
    for (const Ref<Transform>& top : _tops) {
        if (Transform* const node = top.Get()) node->SetPull(nullptr);
    }
}

// The read came through one of the nodes; the others are let go of, and a read of them finds the pose given.
void Animator::Pull() {
    if (!_awaitsReading) return;
    ForgetPoseWhenRead();
    if (!PoseRead.HasHandlers()) return PoseLastStep();
    Guarded([this] { PoseRead(); });
}

// The last step's mix becomes the kept one only once the next step, or a reset, lets go of it.
void Animator::KeepLastStep() { _keeps = _keptIsLast = _stepped; }

void Animator::PoseKeptStep() {
    if (!std::exchange(_keeps, false)) return;
    if (std::exchange(_keptIsLast, false)) return PoseLastStep();
    Pose(_kept);
}

void Animator::ForgetLastStep() {
    if (std::exchange(_keptIsLast, false)) _kept.swap(_mixed);
    _mixed.clear();
}

void Animator::Pose(const std::vector<Mixed>& mixed) {
    for (const Mixed& each : mixed) {
        if (each.Clip)
            _rig.Add(*each.Clip, each.Phase, each.Weight);
        else
            _rig.EndLayer(each.Weight, each.Additive);
    }
    _rig.Apply();
}

void Animator::Rebind() {
    if (!_controller) return;
    for (const AnimatorController::Layer& layer : _controller->Layers()) {
        for (const State& state : layer.states) {
            for (const AnimatorController::Motion& motion : state.motions) _rig.Bind(GetNode(), *motion.clip);
        }
    }
    // What is bound may have changed, and with it the nodes that a pose put off waits at.
    ForgetPoseWhenRead();
    _topsFound = false;
}

// A step taken without posing before is no longer the last one: its pose would undo the rest, and a new controller's
// rig binds none of its clips. Nor is a pose put off any longer.
void Animator::WriteDefaultValues() {
    ++_resets;
    ForgetPoseWhenRead();
    _rig.Apply();
    _layers.clear();
    _dueBehaviours.clear();
    ForgetLastStep();
    _stepUnposed = _stepped = false;
}

void Animator::OnEnable() {
    _hook = Loop::On(Phase::Animation, this, [this] { Update(Time::Delta()); });
}

void Animator::OnDisable() {
    _hook.Dispose();
    if (!GetNode().ActiveInHierarchy()) WriteDefaultValues();
}

void Animator::EnsureStarted() {
    if (!_controller) return _layers.clear();
    if (!_layers.empty()) return;
    Rebind();
    _values.clear();
    for (const AnimatorController::Parameter& parameter : _controller->Parameters())
        _values.push_back(parameter.initial);

    // The copies outlast a restart, since their listeners do.
    const bool copyBehaviours = _behaviours.empty();
    for (const AnimatorController::Layer& layer : _controller->Layers()) {
        for (const State& state : layer.states) {
            for (const auto& behaviour : state.behaviours) {
                if (copyBehaviours) _behaviours.push_back({&state, Cloned(behaviour, {})});
            }
        }
        Enter(_layers.emplace_back(&layer, layer.weight), 0, 0);
    }
}

Animator::LayerState* Animator::FindLayer(int layer) {
    EnsureStarted();
    return layer >= 0 && layer < std::ssize(_layers) ? &_layers[layer] : nullptr;
}

bool Animator::IsOpen(const Transition& transition, const PlayingState& current) const {
    const auto holds = [&](const AnimatorController::Condition& condition) {
        const float value = _values[condition.parameter];
        return condition.above ? value > condition.threshold : value < condition.threshold;
    };
    const auto isTrigger = [&](const auto& condition) {
        return _controller->Parameters()[condition.parameter].isTrigger;
    };

    if (transition.after > 0 && current.Phase < transition.after) return false;
    if (!std::ranges::all_of(transition.when, holds)) return false;
    if (!transition.from.empty()) return std::ranges::count(transition.from, current.Index) > 0;
    // A flag that stays set must not restart its state on every step.
    return transition.to != current.Index || std::ranges::any_of(transition.when, isTrigger);
}

// At most one per layer. A trigger is used up only afterwards, so that every layer sees it.
void Animator::TakeTransitions() {
    // Each transition's conditions and states lie in blocks of their own: asked for together, they come in together.
    for (const LayerState& layer : _layers) {
        for (const Transition& transition : layer.Definition->transitions) {
            if (!transition.when.empty()) PrefetchLine(transition.when.data());
            if (!transition.from.empty()) PrefetchLine(transition.from.data());
        }
    }
    for (LayerState& layer : _layers) {
        for (const Transition& transition : layer.Definition->transitions) {
            if (!IsOpen(transition, layer.Playing.back())) continue;
            for (const auto& condition : transition.when) {
                if (_controller->Parameters()[condition.parameter].isTrigger)
                    _usedTriggers.push_back(condition.parameter);
            }
            Enter(layer, transition.to, transition.fade);
            break;
        }
    }
    for (const int trigger : _usedTriggers) _values[trigger] = 0;
    _usedTriggers.clear();
}

void Animator::Enter(LayerState& layer, int state, float fadeSeconds) {
    const auto note = [&](int index, bool entered) {
        for (const Behaviour& behaviour : _behaviours) {
            if (behaviour.Owner == &layer.Definition->states[index])
                _dueBehaviours.emplace_back(behaviour.Copy, entered);
        }
    };
    if (!layer.Playing.empty()) note(layer.Playing.back().Index, false);
    note(state, true);

    if (fadeSeconds <= 0) layer.Playing.clear();
    layer.Playing.push_back({state, 0, layer.Playing.empty() ? 1.0f : 0.0f});
    layer.FadeSeconds = fadeSeconds;
}

// The current state gains what the others lose, so a fade that interrupts another makes no jump.
void Animator::Fade(LayerState& layer, float seconds) {
    const float before = layer.Playing.back().Weight;
    if (before >= 1) return;
    const float after = Clamp01(before + seconds / layer.FadeSeconds);
    for (PlayingState& playing : layer.Playing) playing.Weight *= (1 - after) / (1 - before);
    layer.Playing.back().Weight = after;
    std::erase_if(layer.Playing, [&, current = &layer.Playing.back()](const PlayingState& playing) {
        return &playing != current && playing.Weight < 1e-4f;
    });
}

// Each motion's weight falls from 1 at its own point to 0 at every other's. Along one axis that is a plain mix of the
// two neighbours. A weight below zero can only fall further, and ends as zero, so the other spans need not be asked.
// Points are compared by their bits, so a kept answer is the one that would be worked out.
const std::vector<float>& Animator::WeighMotions(const State& state, float& length) {
    // A lone motion has all the weight wherever the point lies, and a state without motions has none to weigh.
    static const std::vector<float> alone{1.0f}, none;
    const auto lengthBy = [&state](const std::vector<float>& weights) {
        float length = state.motions.empty() ? 1 : 0;
        for (size_t i = 0; i < state.motions.size(); ++i) length += state.motions[i].clip->Length() * weights[i];
        return length;
    };
    if (state.motions.size() <= 1) {
        const std::vector<float>& weights = state.motions.empty() ? none : alone;
        length = lengthBy(weights);
        return weights;
    }
    const Vector2 point(Value(state.blendBy[0], 0), Value(state.blendBy[1], 0));
    const size_t count = state.motions.size();
    auto found = std::ranges::find(_weighings, &state, &Weighing::Owner);
    if (found == _weighings.end()) {
        found = _weighings.insert(found, {&state, point, {}});
    } else if (found->Weights.size() == count && std::memcmp(&found->Point, &point, sizeof point) == 0) {
        length = found->Length;
        return found->Weights;
    }
    found->Point = point;
    std::vector<float>& weights = found->Weights;
    weights.clear();
    float total = 0;
    for (size_t i = 0; i < count; ++i) {
        const Vector2 offset = point - state.motions[i].at;
        float weight = 1;
        for (size_t other = 0; other < count && !(weight < 0); ++other) {
            const AnimatorController::Span& span = state.spans[i * count + other];
            if (span.square > 0) weight = std::min(weight, 1 - Dot(offset, span.way) / span.square);
        }
        total += weights.emplace_back(std::max(weight, 0.0f));
    }
    for (float& weight : weights) weight /= total;
    length = found->Length = lengthBy(weights);
    return weights;
}

// Blended clips share one phase, which keeps their footfalls together. Only the first layer moves the model, so the
// others' clips are not asked how far they carried it.
RootMotion Animator::Advance(const LayerState& layer, PlayingState& playing, float seconds, bool moves) {
    const State& state = layer.Definition->states[playing.Index];
    float length = 0;
    const std::vector<float>& weights = WeighMotions(state, length);
    const float from = playing.Phase;
    const float to = playing.Phase += seconds * state.speed * Value(state.speedBy, 1) / length;
    if (state.motions.empty() || layer.Weight <= 0) return {};

    RootMotion motion;
    for (size_t i = 0; i < state.motions.size(); ++i) {
        const AnimationClip& clip = *state.motions[i].clip;
        const float weight = weights[i] * playing.Weight;
        if (weight <= 0) continue;
        if (_posing) _rig.Add(clip, to, weight);
        _mixed.push_back({&clip, to, weight, false});
        if (!moves) continue;
        const RootMotion start = clip.MotionAt(from), end = clip.MotionAt(to);
        motion = {motion.move + (end.move - start.move) * weight, motion.turn + (end.turn - start.turn) * weight};
    }

    if (!_fireEvents || &playing != &layer.Playing.back()) return motion;
    const AnimationClip& strongest = *state.motions[std::ranges::max_element(weights) - weights.begin()].clip;
    for (const AnimationEvent& event : strongest.Events()) {
        if (strongest.Passes(event.at, from, to)) _dueEvents.push_back(&event);
    }
    return motion;
}

void Animator::Move(RootMotion motion) {
    Transform& transform = GetTransform();
    // The node moves again before its pose is read, so only its turn is worked out.
    _deltaPosition = transform.RotationAlone() * motion.move;
    // No turn at all, as where no clip turns, is the identity to the bit, without a sine and a cosine. A turn by -0 is
    // not quite none.
    _deltaRotation = std::bit_cast<uint32_t>(motion.turn) == 0 ? Quaternion() : AngleAxis(motion.turn, Axis::Up);
    if (Moved.HasHandlers()) {
        Guarded([this] { Moved(); });
    } else if (_applyRootMotion) {
        transform.SetPositionAndRotation(transform.Position() + _deltaPosition, transform.Rotation() * _deltaRotation);
    }
}

// A listener may step an animator again, this one or another, so each announcement runs through lists of its own. They
// come from lists kept for the thread, one for each announcement within another, which keep their room: the step's
// lists take their place, and are taken for the next announcement.
void Animator::Announce() {
    if (_dueEvents.empty() && _dueBehaviours.empty()) return;
    using DueBehaviours = std::vector<std::pair<std::shared_ptr<StateBehaviour>, bool>>;
    thread_local std::deque<std::pair<std::vector<const AnimationEvent*>, DueBehaviours>> kept;
    thread_local size_t depth = 0;
    if (kept.size() == depth) kept.emplace_back();
    auto& [events, behaviours] = kept[depth++];
    events.swap(_dueEvents);
    for (const AnimationEvent* event : events) Guarded([&] { ClipEvent(event->call, event->value); });
    events.clear();
    behaviours.swap(_dueBehaviours);
    for (const auto& due : behaviours) {
        Guarded([&] { due.second ? due.first->OnStateEnter() : due.first->OnStateExit(); });
    }
    behaviours.clear();
    --depth;
}

}
