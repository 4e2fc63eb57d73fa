// Binders that put an element over a rectangle which a screen publishes, usually an entity's, and the parts of a sign.
#include "game/ecs/model/game/game_entity.h"
#include "game/ui/binding/binders/view_binder_base.h"
#include "platform/assets/registry.h"
#include "platform/canvas/graphics/image.h"
#include "platform/ecs/handle.h"
#include "platform/tween/transform_tweens.h"

namespace GameLayer::UserInterface::GameHud {

using Engine::Rect;
using Engine::RectTransform;
using GameCore::UserInterfaceFramework::Binder::BindContext;
using GameCore::UserInterfaceFramework::Binder::ViewBinderBase;

namespace {

// The anchored position is where the pivot goes, not the corner. A rectangle with its minimum at
// (100, 50) and a size of (40, 20) puts a pivot of (0.5, 0.5) at (120, 60). The size delta equals
// the size only while the element's anchors coincide.
void PlaceOn(RectTransform& element, const Rect& rect) {
    element.SetAnchoredPosition(rect.Min() + rect.Size() * element.Pivot());
    element.SetSizeDelta(rect.Size());
}

// Reads back what PlaceOn wrote: in its example the offsets are again (100, 50) and (140, 70).
// This too relies on anchors that coincide.
Rect PlaceOf(const RectTransform& element) { return Rect::FromMinMax(element.OffsetMin(), element.OffsetMax()); }

// A tween from 0 to 1 that keeps the element between two rectangles, which are read anew at each step.
Tweens::Tween Glide(RectTransform& element, const Rect& from, const Rect& to, float seconds) {
    // The element and both rectangles are captured by reference, so they must outlive the tween;
    // callers pass fields, not temporaries. Clamping keeps an ease that overshoots from carrying
    // the element past either rectangle. With minimum corners at x = 100 and x = 200, a share of
    // 0.25 gives 125.
    const auto place = [&element, &from, &to](float share) {
        PlaceOn(element, Rect::FromMinMax(Engine::Lerp(from.Min(), to.Min(), Engine::Clamp01(share)),
                                          Engine::Lerp(from.Max(), to.Max(), Engine::Clamp01(share))));
    };
    // The getter returns a constant 0, so the share starts from the beginning wherever the element
    // stands.
    return Tweens::To(
        &element, [] { return 0.0f; }, place, 1.0f, seconds);
}

}

class RectTransformBinder final : public ViewBinderBase {
public:
    STORED_FIELDS(_rectKey)

private:
    void OnBind(BindContext&) override {
        // The minimum corner is used without regard to the pivot, unlike in PlaceOn, so the
        // element covers the rectangle exactly only when its pivot is (0, 0).
        Binds().Bind<Rect>(_rectKey, this, [this](const Rect& rect) {
            Own<RectTransform>().SetAnchoredPosition(rect.Min());
            Own<RectTransform>().SetSizeDelta(rect.Size());
        });
    }

    std::string _rectKey = "TargetRect";
};
REGISTER_TYPE(RectTransformBinder)

class RectTransformRotationBinder final : public ViewBinderBase {
public:
    STORED_FIELDS(_eulerRotationKey)

private:
    void OnBind(BindContext&) override {
        // Each value replaces the whole rotation and is not added to the previous one.
        Binds().Bind<Engine::Vector3>(_eulerRotationKey, this, [this](Engine::Vector3 angles) {
            GetTransform().SetRotation(Engine::Euler(angles));
        });
    }

    std::string _eulerRotationKey;
};
REGISTER_TYPE(RectTransformRotationBinder)

// Jumps with the rectangle, except after a reset signal: then it glides to it from where it stands.
class RectTransformTweenBinder final : public ViewBinderBase {
public:
    STORED_FIELDS(_ease, _rectKey, _tweenDurationKey, _tweenResetSignalKey)

private:
    void OnBind(BindContext&) override {
        // Read when a glide is started, so a new duration does not alter one that is already
        // running.
        Binds().Bind<float>(_tweenDurationKey, this, [this](float seconds) { _tweenDuration = seconds; });
        Binds().Bind<Rect>(_rectKey, this, [this](const Rect& rect) {
            // Stored even during a glide: the running tween reads _targetRect through a reference
            // and so bends towards a target that moves.
            _targetRect = rect;
            if (!_tween.IsActive()) PlaceOn(Own<RectTransform>(), rect);
        });
        Binds().Signal(_tweenResetSignalKey, this, [this] {
            // The old tween is stopped before the place is read; otherwise two tweens would write
            // to the same element. Starting from the place just read keeps the element from
            // jumping.
            _tween.Kill();
            _startRect = PlaceOf(Own<RectTransform>());
            _tween = Glide(Own<RectTransform>(), _startRect, _targetRect, _tweenDuration).SetEase(_ease);
        });
    }

    // A tween left running would go on moving the element after the view has been unbound.
    void OnUnbind() override { _tween.Kill(); }

    Tweens::Ease _ease = Tweens::Ease::Linear;
    std::string _rectKey = "TargetRect", _tweenDurationKey = "LerpTime", _tweenResetSignalKey = "ResetTween";
    // Fields rather than locals because the glide refers to both until it ends.
    Rect _startRect, _targetRect;
    float _tweenDuration = 0;
    Tweens::Tween _tween;
};
REGISTER_TYPE(RectTransformTweenBinder)

// A group of a sign's parts, which turn between an idle and a focused pose.
class SignPartAnimationControllerBase : public Engine::Component {
public:
    // The returned sequence can be joined into a longer one, as MultipartSignBinder does. Kill
    // stops the turn most recently handed out.
    virtual Tweens::Sequence GetIdleTween(float duration) = 0;
    virtual Tweens::Sequence GetFocusedTween(float duration) = 0;
    virtual void Kill() = 0;
};

// One part with its two poses. PartRect must be set, since TurnTo dereferences it without a test.
struct SignPartAnimationSettings {
    STORED_FIELDS(PartRect, IdleRotation, ActiveRotation)
    Engine::Ref<RectTransform> PartRect;
    Engine::Vector3 IdleRotation{}, ActiveRotation{};
};

class SignPartAnimationController final : public SignPartAnimationControllerBase {
public:
    STORED_FIELDS(_parts)

    Tweens::Sequence GetIdleTween(float duration) override {
        return TurnTo(&SignPartAnimationSettings::IdleRotation, duration);
    }
    Tweens::Sequence GetFocusedTween(float duration) override {
        return TurnTo(&SignPartAnimationSettings::ActiveRotation, duration);
    }
    void Kill() override { _sequence.Kill(); }

private:
    // The member pointer picks which pose to read, so both directions share one loop. All parts
    // turn at the same time because they are joined, not appended. The handle to the previous
    // sequence is overwritten without being stopped, so Kill has to come first, as it does in
    // Retarget.
    Tweens::Sequence TurnTo(Engine::Vector3 SignPartAnimationSettings::*pose, float duration) {
        _sequence = Tweens::Sequence(this);
        for (const SignPartAnimationSettings& part : _parts)
            _sequence.Join(Tweens::Rotate(*part.PartRect, part.*pose, duration));
        return _sequence;
    }

    std::vector<SignPartAnimationSettings> _parts;
    // Kept beside the returned handle so that Kill can reach a turn that the caller has put into
    // its own sequence.
    Tweens::Sequence _sequence;
};
REGISTER_TYPE(SignPartAnimationController)

// Moves a sign from its idle place over a pre-target place onto the target, and back, while its parts turn.
class MultipartSignBinder final : public ViewBinderBase {
public:
    STORED_FIELDS(_rectTargetingEase, _hasObservedEntityKey, _rectKey, _idleRectKey, _preTargetRectKey,
                  _tweenDurationKey, _tweenResetSignalKey, _parts)

private:
    void OnBind(BindContext&) override {
        // Only stored: nothing moves until the reset signal. The flag and the duration must
        // therefore be published before that signal, or Retarget builds its sequence from the old
        // values.
        Binds().Bind<bool>(_hasObservedEntityKey, this, [this](bool has) { _hasObservedEntity = has; });
        // The way has two steps, so each gets half: 0.4 seconds in all makes 0.2 for each.
        Binds().Bind<float>(_tweenDurationKey, this, [this](float seconds) { _stepDuration = seconds / 2; });
        // The assignment is evaluated first, so the field is up to date even when Follow leaves
        // the sign where it is.
        Binds().Bind<Rect>(_rectKey, this, [this](const Rect& rect) { Follow(_targetRect = rect); });
        Binds().Bind<Rect>(_idleRectKey, this, [this](const Rect& rect) { Follow(_idleRect = rect); });
        // Does not call Follow because the sign only passes through this place; a running glide
        // still sees the change through its reference.
        Binds().Bind<Rect>(_preTargetRectKey, this, [this](const Rect& rect) { _preTargetRect = rect; });
        Binds().Signal(_tweenResetSignalKey, this, &MultipartSignBinder::Retarget);
    }

    void OnUnbind() override { _sequence.Kill(); }

    void Follow(const Rect& rect) {
        // While a sequence runs, the sign's place belongs to the glides. They read the stored
        // rectangles themselves, so a change is not lost.
        if (!_sequence.IsActive()) PlaceOn(Own<RectTransform>(), rect);
    }

    void Retarget() {
        // The sign's own sequence and the parts' turns are both stopped before new ones are built,
        // so that no two tweens drive the same transform.
        _sequence.Kill();
        for (const auto& part : _parts) part->Kill();

        auto& sign = Own<RectTransform>();
        _sequence = Tweens::Sequence(this);
        if (_hasObservedEntity) {
            // The first step starts from the idle place, wherever the sign stands at that moment.
            _sequence.Append(Glide(sign, _idleRect, _preTargetRect, _stepDuration));
            // Join runs alongside the step appended last, so this must stand between the two
            // Append calls: the parts turn on the way to the pre-target place and are in their
            // focused pose for the second step.
            for (const auto& part : _parts) _sequence.Join(part->GetFocusedTween(_stepDuration));
            _sequence.Append(Glide(sign, _preTargetRect, _targetRect, _stepDuration));
        } else {
            _bufferedRect = _targetRect;
            _sequence.Append(Glide(sign, _bufferedRect, _targetRect, _stepDuration));
            _sequence.Append(Glide(sign, _preTargetRect, _idleRect, _stepDuration));
            for (const auto& part : _parts) _sequence.Join(part->GetIdleTween(_stepDuration));
        }
        // Settles the sign exactly on its final rectangle as it is at the end. The flag is read on
        // completion, not when the sequence is built.
        _sequence.SetEase(_rectTargetingEase).OnComplete(this, [this, &sign] {
            PlaceOn(sign, _hasObservedEntity ? _targetRect : _idleRect);
        });
    }

    Tweens::Ease _rectTargetingEase = Tweens::Ease::Linear;
    std::string _hasObservedEntityKey = "HasObservedEntity", _rectKey = "TargetRect", _idleRectKey = "IdleSignRect";
    std::string _preTargetRectKey = "PreTargetSignRect", _tweenDurationKey = "LerpTime",
                _tweenResetSignalKey = "ResetTween";
    std::vector<Engine::Ref<SignPartAnimationControllerBase>> _parts;

    bool _hasObservedEntity = false;
    // These must be fields, as the glides hold references to them for as long as the sequence
    // runs.
    Rect _targetRect, _idleRect, _preTargetRect, _bufferedRect;
    float _stepDuration = 0;
    Tweens::Sequence _sequence;
};
REGISTER_TYPE(MultipartSignBinder)

// Shows its image once the observed entity has been the target for the focus time.
class SignBorderActivateBinder final : public ViewBinderBase {
public:
    STORED_FIELDS(_targetEntityBindKey, _observedEntityBindKey)

private:
    using Entity = Ecs::Handle<GameEntity>;

    // Hidden until Change has found a match and the wait has passed.
    void OnAwake() override { Own<Engine::Image>().SetEnabled(false); }

    void OnBind(BindContext&) override {
        Binds().Bind<Entity>(_targetEntityBindKey, this,
                             [this](const Entity& entity) { Change(_targetEntity, entity); });
        Binds().Bind<Entity>(_observedEntityBindKey, this,
                             [this](const Entity& entity) { Change(_observedEntity, entity); });
        // Read when a wait begins, so a new value counts from the next change of entity.
        Binds().Bind<float>("SignFocusLerpTime", this, [this](float seconds) { _focusLerpTime = seconds; });
    }

    // A pooled view must not keep a match's entities.
    void OnUnbind() override { _targetEntity = _observedEntity = {}; }

    void Change(Entity& field, const Entity& entity) {
        field = entity;
        // Every publication ends a pending wait, even one that repeats the same entity. At most
        // one wait is therefore running, and an old one cannot show the image for an entity that
        // is no longer observed.
        StopAllRoutines();
        // Two empty handles would compare equal, so the target is tested first; without that the
        // border would light up around nothing.
        if (_targetEntity && _targetEntity == _observedEntity)
            StartRoutine(ActivateAfterTime());
        else
            Own<Engine::Image>().SetEnabled(false);
    }

    Engine::Routine ActivateAfterTime() {
        co_await Engine::Seconds(_focusLerpTime);
        // Needs no second check of the entities: a change during the wait would have stopped this
        // routine in Change.
        Own<Engine::Image>().SetEnabled(true);
    }

    std::string _targetEntityBindKey, _observedEntityBindKey;
    Entity _observedEntity, _targetEntity;
    float _focusLerpTime = 0;
};
REGISTER_TYPE(SignBorderActivateBinder)

}
