/*
 * Brings a point of a rented container into the picture at a distance worked out from the point's
 * radius and the field of view. ReplacePreset looks up the preset and then the point, and Frame
 * turns the point into a line of sight and a place in the camera's space. The background layer
 * then moves the camera to fit that framing, while the foreground layer hangs the container on the
 * camera and moves the container instead. Both keep their running move in _layerMoveSequence,
 * which BreakTransition can stop, and a finished placement is reported by TransitionEnd(true).
 */
#include "game/ui/menu/backdrop/composition_layers.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/render/camera.h"
#include "platform/tween/transform_tweens.h"

namespace GameLayer::UserInterface::SceneComposition {

using Engine::Quaternion;
using Engine::Vector3;

namespace {

// Searches from the back, so the last of several equal keys wins: with keys a, b, a, looking for a
// gives the third item. Null when the key is absent or the list is empty. The pointer leads into
// the vector and is good only while the vector stays unchanged.
template <class T>
const T* LastWithKey(const std::vector<T>& items, const std::string& key) {
    const auto found = std::ranges::find(items.rbegin(), items.rend(), key, &T::Key);
    return found == items.rend() ? nullptr : &*found;
}

}

FramingLayer::FramingLayer(IGameCamera& camera, const Data::Config::CompositionData& layerData,
                           SubLayerPreset layerPreset, Contracts::ICompositionContainerPreloader& preloader)
    : CompositionLayerBase(std::move(layerPreset), preloader),
      _camera(camera),
      _fovAngle(camera.HalfFov()),
      _observerTransform(camera.CameraComponent().GetTransform()),
      _currentDuration(layerData.TweenDuration()),
      _currentEase(layerData.TweenEaseType()) {}

// True means that a running sequence was stopped. DoSimpleMove starts no sequence, so it leaves
// nothing to break.
bool FramingLayer::BreakTransition(bool complete) {
    if (!_layerMoveSequence.IsActive()) return false;
    _layerMoveSequence.Kill(complete);
    return true;
}

// A container already held is used again for any preset key. It stays rented even when the look-up
// gives null, so ReturnPreset is still needed to give it back.
const Data::ObjectPreset* FramingLayer::SelectPreset(ContainerPool& pool, const std::string& presetKey) {
    if (!_container) _container = pool.Rent();
    return LastWithKey(_container->Presets(), presetKey);
}

const Data::ObjectData* FramingLayer::SelectPoint(const Data::ObjectPreset& preset, const std::string& key) {
    const Data::ObjectData* point = LastWithKey(preset.SpaceObjects(), key);
    if (!point) Engine::Log::Error("Composition has no " + key + " point");
    return point;
}

FramingLayer::Framing FramingLayer::Frame(const Data::ObjectData& point, Vector3 viewportPosition,
                                          Vector3 viewportRotation) const {
    // Of a quarter of the field of view; the radii in content are chosen for that.
    const float cotangent = std::tan((90 - _fovAngle * 0.5f) * Engine::DegreesToRadians);
    // The cotangent turns a size into the distance at which it fills the angle. With a half field
    // of view of 30 degrees the angle is 15 and the cotangent about 3.73, so radius 2, coefficient
    // 1 and z 0 give 2 * 0.5 * 3.73 = 3.73. A viewport z of 1 doubles that. The coefficient must
    // not be zero.
    const float distance =
        point.Radius() * 0.5f * cotangent / point.CameraData().CameraDistCoef() * (viewportPosition.z + 1);
    // The way through the world uses the camera's present pose, and the inverse transform below
    // takes that pose out again. The point therefore does not depend on where the camera stands at
    // the moment.
    const Vector3 inWorld =
        _camera.CameraComponent().ViewportToWorldPoint({viewportPosition.x, viewportPosition.y, distance});
    // The viewport rotation is multiplied on the right, so it turns about the axes of the view
    // direction, not those of the world.
    return {Engine::LookRotation(point.CameraData().ViewDirectionCam()) * Engine::Euler(viewportRotation),
            _observerTransform->InverseTransformPoint(inWorld)};
}

void FramingLayer::OnTweenComplete() {
    // The sequence is killed before the end is reported. If TransitionEnd led to a new move, a
    // kill after it would hit the new sequence.
    _layerMoveSequence.Kill();
    TransitionEnd(true);
}

void CompositionBackgroundLayer::ReplacePreset(ContainerPool& pool, const std::string& presetKey,
                                               const std::string& subPresetKey, bool isTween) {
    if (const auto* preset = SelectPreset(pool, presetKey)) ToSubPreset(*preset, subPresetKey, isTween);
}

// The tween flag is ignored, as the camera stays where it is and only the container goes back. The
// exchange empties the field, so the next SelectPreset rents afresh.
void CompositionBackgroundLayer::ReturnPreset(ContainerPool& pool, bool) {
    if (_container) pool.Return(std::exchange(_container, {}));
}

void CompositionBackgroundLayer::ToSubPreset(const Data::ObjectPreset& preset, const std::string& subPreset,
                                             bool isTween) {
    if (const auto* point = SelectPoint(preset, subPreset))
        SelectCurrentObject(*point, preset.ViewportPosition(), preset.ViewportRotation(), isTween);
}

void CompositionBackgroundLayer::SelectCurrentObject(const Data::ObjectData& objectData, Vector3 viewportPositionOffset,
                                                     Vector3 viewportRotationOffset, bool isTween) {
    const Framing framing = Frame(objectData, viewportPositionOffset, viewportRotationOffset);
    // Solves for the camera position from which the target lies at framing.Point. With a target at
    // (0, 0, 10), no rotation and a framing point of (0, 0, 4), the camera goes to (0, 0, 6).
    const Vector3 position = objectData.Transform().Position() + framing.Rotation * -framing.Point;
    // An immediate change still runs as a sequence, of zero length for the camera, so both cases
    // finish through OnTweenComplete.
    const float duration = isTween ? _currentDuration : 0;

    _layerMoveSequence = Tweens::Sequence(this);
    for (const Data::ObjectComponent& component : objectData.Components()) Arrange(component);
    _layerMoveSequence.Append(Tweens::Move(*_observerTransform, position, duration))
        .Join(Tweens::Rotate(*_observerTransform, framing.Rotation, duration))
        .SetEase(_currentEase)
        .OnComplete(this, &CompositionBackgroundLayer::OnTweenComplete);
}

// The starting state is set for parts without a tween too. For the others PostActive replaces it
// when the move completes: a part with IsActive true and PostActive false appears, travels to its
// destination and vanishes there.
void CompositionBackgroundLayer::Arrange(const Data::ObjectComponent& component) {
    Engine::Transform& part = component.ObjTransform();
    part.GetNode().SetActive(component.IsActive());
    if (!component.IsTween()) return;

    const Data::ComponentTweenData& data = component.TweenData();
    // The flag is copied now, so the callback need not read the tween data later; the part itself
    // is held by reference.
    const auto settle = [&part, active = data.PostActive()] { part.GetNode().SetActive(active); };
    // Move and scale are both inserted at time 0 and so run together. Their length comes from the
    // content, whatever isTween says, and only the move carries settle, which therefore runs once
    // per part.
    _layerMoveSequence.Insert(0, Tweens::Move(part, data.DestinationPosition(), data.Duration())
                                     .SetEase(data.TweenEaseType())
                                     .OnComplete(&part, settle));
    _layerMoveSequence.Insert(
        0, Tweens::Scale(part, data.DestinationScale(), data.Duration()).SetEase(data.TweenEaseType()));
}

void CompositionForegroundLayer::ReplacePreset(ContainerPool& pool, const std::string& presetKey,
                                               const std::string& subPresetKey, bool isTween) {
    const auto* preset = SelectPreset(pool, presetKey);
    if (!preset) return;

    Engine::Transform& container = _container->GetTransform();
    // The reset lines the container's axes up with the camera's. SelectCurrentObject relies on
    // this when it measures the offset from point to container in camera space and then turns it
    // by the new local rotation.
    container.SetParent(_observerTransform);
    container.SetLocalPosition({});
    container.SetLocalRotation({});
    ToPoint(*preset, subPresetKey, isTween);
}

void CompositionForegroundLayer::ReturnPreset(ContainerPool& pool, bool isTween) {
    if (!_container) return;

    Engine::Transform& container = _container->GetTransform();
    // Without a parent, local coordinates are world coordinates, so the glide below heads for the
    // world origin.
    container.SetParent({});
    // The container stays held until the glide completes, and the pool is captured by reference,
    // so it must still exist by then.
    const auto giveBack = [this, &pool] { pool.Return(std::exchange(_container, {})); };
    if (isTween) return GlidexMove(container, {}, {}, _currentDuration, _currentEase, {this, giveBack});
    container.SetPositionAndRotation({}, {});
    giveBack();
}

void CompositionForegroundLayer::ToPoint(const Data::ObjectPreset& preset, const std::string& key, bool isTween) {
    if (const auto* point = SelectPoint(preset, key))
        SelectCurrentObject(*point, _container->GetTransform(), preset.ViewportPosition(), preset.ViewportRotation(),
                            isTween);
}

void CompositionForegroundLayer::SelectCurrentObject(const Data::ObjectData& objectData,
                                                     Engine::Transform& parentTransform, Vector3 viewportPositionOffset,
                                                     Vector3 viewportRotationOffset, bool isTween) {
    const Framing framing = Frame(objectData, viewportPositionOffset, viewportRotationOffset);
    const Engine::Transform& point = objectData.Transform();
    // The inverse of the line of sight as seen from the container: applied to the container, it
    // turns that line onto the camera's forward axis. If the point is not rotated within the
    // container and the framing turns 30 degrees, the container turns 30 degrees the other way.
    const Quaternion rotation =
        Engine::Inverse(Engine::Inverse(parentTransform.Rotation()) * point.Rotation() * framing.Rotation);
    const Vector3 fromPoint =
        _observerTransform->InverseTransformDirection(parentTransform.Position() - point.Position());
    // Puts the point, not the container's origin, at framing.Point. Without rotation, a point 1 to
    // the right of the origin and a framing point of (0, 0, 4) give the container (-1, 0, 4), and
    // the point lands on (0, 0, 4).
    const Vector3 position = rotation * fromPoint + framing.Point;

    if (isTween)
        GlidexMove(parentTransform, position, rotation, _currentDuration, _currentEase, {});
    else
        DoSimpleMove(parentTransform, position, rotation);
}

void CompositionForegroundLayer::GlidexMove(Engine::Transform& movementTransform, Vector3 position, Quaternion rotation,
                                            float duration, Tweens::Ease easeType, Engine::Callback<> complete) {
    _layerMoveSequence = Tweens::Sequence(this);
    _layerMoveSequence.Append(Tweens::LocalMove(movementTransform, position, duration))
        .Join(Tweens::LocalRotate(movementTransform, rotation, duration))
        .SetEase(easeType)
        .OnComplete(this, [this, complete] {
            // The transition ends before complete runs, so on the way back the container is still
            // held during TransitionEnd and goes to the pool right after.
            OnTweenComplete();
            complete();
        });
}

// Reports the end at once, before ReplacePreset has returned, whereas a glide reports it later
// from its sequence.
void CompositionForegroundLayer::DoSimpleMove(Engine::Transform& movementTransform, Vector3 position,
                                              Quaternion rotation) {
    movementTransform.SetLocalPosition(position);
    movementTransform.SetLocalRotation(rotation);
    TransitionEnd(true);
}

}
