/*
 * Trims idle instances over time. A sweep in each LateUpdate lets every listed trimmer check its
 * pool, and a trimmer acts once its due time has come. OnReturn sets that time anew and Check
 * moves it on after a shrink. The manager keeps a lower bound of all due times to skip idle
 * frames, so a new due time has to reach it through Postponed or the sweep.
 */
#include "game/core/pooling/pool_trimmer.h"

#include "platform/base/log.h"
#include "platform/base/loop.h"

namespace Utility::Pooling::AutoTrimming {

PoolTrimmer::PoolTrimmer(IObjectPool& objectPool) : _objectPool(objectPool) {
    // A ratio of 1 keeps every idle instance, so nothing is trimmed until a lower one is set.
    _settings.SetTrimRatio(1);
    _settings.CallOnBeforeRent = true;
    PoolTrimManager::Instance().Add(*this);
}

void PoolTrimmer::SetTrimDelay(float seconds) {
    CheckAndThrowDisposed();
    _settings.SetTrimDelay(seconds);
}

void PoolTrimmer::SetTrimRatio(float ratio) {
    CheckAndThrowDisposed();
    _settings.SetTrimRatio(ratio);
}

void PoolTrimmer::SetMinSize(int size) {
    CheckAndThrowDisposed();
    _settings.SetMinSize(size);
}

void PoolTrimmer::OnReturn() {
    CheckAndThrowDisposed();
    _delayPoint = Engine::Time::UnscaledNow() + TrimDelay();
    PoolTrimManager::Instance().Postponed(_delayPoint);
}

void PoolTrimmer::Check() {
    CheckAndThrowDisposed();
    const float now = Engine::Time::UnscaledNow();
    if (_delayPoint > now || !_objectPool) return;

    // A hook of the pool may switch trimming off, which destroys this trimmer.
    const Engine::Owner self(this);
    _objectPool->Shrink(TrimRatio(), MinSize(), CallOnBeforeRent());
    if (!self.IsAlive()) return;
    // Due again only if another step would remove something; otherwise the trimmer rests until
    // OnReturn sets a new time. With 8 idle, a ratio of 0.5 and a minimum of 2, the steps leave 4,
    // then 2, and then it rests.
    _delayPoint =
        _objectPool->CanShrink(TrimRatio(), MinSize()) ? now + TrimDelay() : std::numeric_limits<float>::max();
}

void PoolTrimmer::OnDispose() { PoolTrimManager::Instance().Remove(*this); }

// Never destroyed, because a pool in another static may outlive it.
PoolTrimManager& PoolTrimManager::Instance() {
    static auto* const _instance = new PoolTrimManager;
    return *_instance;
}

// Only empties the place, so that a sweep in progress is not disturbed.
void PoolTrimManager::Remove(IPoolTrimmer& trimmer) {
    const auto place = std::find(_poolsToCheck.begin(), _poolsToCheck.end(), Engine::Ref<IPoolTrimmer>(trimmer));
    if (place != _poolsToCheck.end()) *place = nullptr;
}

void PoolTrimManager::Sweep() {
    if (_earliestDue > Engine::Time::UnscaledNow()) return;
    // Emptied places are removed only here, before the loop, so no index shifts during the sweep.
    std::erase(_poolsToCheck, nullptr);
    // Reset before the checks, so that due times reported while they run count towards the new
    // bound.
    _earliestDue = std::numeric_limits<float>::max();
    // Goes by index, because a check may add a trimmer and reallocate the vector.
    for (size_t i = 0; i < _poolsToCheck.size(); ++i) {
        if (IPoolTrimmer* trimmer = _poolsToCheck[i].Get()) Engine::Guarded([trimmer] { trimmer->Check(); });
        // Read again, since the check may have removed this trimmer and emptied its place.
        if (const IPoolTrimmer* trimmer = _poolsToCheck[i].Get()) Postponed(trimmer->DueTime());
    }
}

namespace {
const Engine::Loop::System trimSweep(Engine::Phase::LateUpdate, [] { PoolTrimManager::Instance().Sweep(); });
}

}
