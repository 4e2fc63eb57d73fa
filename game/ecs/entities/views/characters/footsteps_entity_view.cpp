/*
 * Turns each foot landing announced by a walking clip into a sound and a footprint. Clip events
 * and the public step calls both end in Step, which reads the foot's pose, plays a weighted random
 * sound and places a decal. _isStepConfirmed is the gate: Step closes it, and OnUpdate opens it
 * again after the least interval. Initialize must run after each enabling, since OnDisable drops
 * the services.
 */
#include "game/ecs/entities/views/characters/footsteps_entity_view.h"

#include "game/core/text/hash_utility.h"
#include "game/presentation/audio/audio_providers.h"
#include "game/presentation/i_decal_manager.h"
#include "platform/animation/animator.h"
#include "platform/assets/registry.h"
#include "platform/base/clock.h"
#include "platform/base/random.h"

namespace GameLayer::GameEntities::Views::Components {

using namespace Engine;

namespace {

constexpr int RightSide = 1;
constexpr float FootprintScale = 0.3f;

}

REGISTER_TYPE(FootstepsEntityView)

void FootstepsEntityView::Initialize(AudioSystem::IAudioPlayerProvider& audioPlayerProvider,
                                     GameCore::DecalSystem::IDecalManager& decalManager,
                                     std::span<const FootstepData> data, bool isLocal) {
    _audioPlayerProvider = &audioPlayerProvider;
    _decalManager = &decalManager;
    _decalViewId = Utility::Cryptography::HashUtility::GetHashKeyCached(DecalViewKey);
    _footStepQueue.assign(data.begin(), data.end());
    float total = 0;
    for (const FootstepData& step : _footStepQueue) total += step.Weight;
    // Weights 1, 3 and 4 become 0.125, 0.375 and 0.5. If they add up to 0 they become 0, without a
    // division by zero.
    for (FootstepData& step : _footStepQueue) step.Weight *= total != 0 ? 1 / total : 0;
    // Stable, so steps of equal weight keep the order they were given in.
    std::ranges::stable_sort(_footStepQueue, {}, &FootstepData::Weight);
    _isLocal = isLocal;
    _isStepConfirmed = true;
}

void FootstepsEntityView::OnAwake() {
    if (const Ref<Animator> animator = GetComponent<Animator>()) {
        animator->ClipEvent.Add(this, &FootstepsEntityView::OnClipEvent);
    }
}

// Counts down from a step to the next one that may sound, and sleeps until a step is taken after that.
void FootstepsEntityView::OnUpdate() {
    if (_isStepConfirmed) return Sleep(UpdateTick);
    _timerTime += Time::Delta();
    if (_timerTime < _minFootstepRate) return;
    _timerTime = 0;
    _isStepConfirmed = true;
}

void FootstepsEntityView::OnDisable() {
    _audioPlayerProvider = nullptr;
    _decalManager = nullptr;
}

void FootstepsEntityView::OnClipEvent(const std::string& call, int side) {
    // Other clip events arrive through the same callback and are ignored.
    if (call == "WalkTurnStep" || call == "WalkStep" || call == "RunStep") Step(side);
}

void FootstepsEntityView::Step(int side) {
    // Both services are set and cleared together, so testing one covers both. A view without them
    // ignores the step.
    if (!_isStepConfirmed || !_decalManager) return;
    const FootstepBone& foot = side == RightSide ? _right : _left;
    // Where the foot stands, without posing a figure that rests where nothing is drawn: only a sound and a print take
    // it, which nobody hears or sees there.
    const Vector3 position = foot.FootBone().PositionAsItStands();
    // Looks straight up and takes the toes' direction as its up vector, so a tilted foot still
    // leaves a level print turned the way the toes point.
    const Quaternion flat = LookRotation(Axis::Up, foot.FootBone().RotationAsItStands() * foot.ForwardDir());
    // Without step sounds the print is still made. RandomStepSound needs a queue that is not
    // empty.
    if (!_footStepQueue.empty()) {
        _audioPlayerProvider->OneShotFrom(RandomStepSound(), AudioSystem::AudioMixerType::Game,
                                          AudioSystem::AudioGroupType::Character, position, flat,
                                          _isLocal ? _localAudioConfig3D : _defaultAudioConfig3D, 0,
                                          _isLocal ? _localBufferSize : _defaultBufferSize);
    }
    _decalManager->Create(_decalViewId, side == RightSide ? 1 : 0, _color, position + Axis::Up * _heightOffset, flat,
                          FootprintScale);
    _isStepConfirmed = false;
    Wake(UpdateTick);
}

const std::string& FootstepsEntityView::RandomStepSound() const {
    // Picks the first step whose running sum reaches the draw. With weights 0.125, 0.375 and 0.5,
    // a draw of 0.4 passes 0.125 and stops at 0.5, the second step.
    const float draw = Random::Shown().Value();
    float sum = 0;
    for (const FootstepData& step : _footStepQueue) {
        sum += step.Weight;
        if (sum >= draw) return step.FootstepKey;
    }
    // Reached when rounding leaves the sum just below the draw, or when the weights are all 0.
    return _footStepQueue.front().FootstepKey;
}

}
