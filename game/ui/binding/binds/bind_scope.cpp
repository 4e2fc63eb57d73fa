/*
 * Gives each bound container a slot and replays one container's change into the others. A bind
 * takes its slot on construction and passes that index with each change, which starts a walk round
 * the other slots. During the walk the sender's locker is raised and each receiver's is lowered
 * while it is written. Nested changes read the same lockers, and so learn whether to skip a slot,
 * go on or throw.
 */
#include "game/ui/binding/binds/bind_scope.h"

#include <algorithm>

#include "game/ui/binding/bind_context_exception.h"
#include "platform/base/format.h"
#include "platform/base/log.h"

namespace GameCore::UserInterfaceFramework::DataBinding::Binds {

const BindScopeBase::Texts BindScopeBase::CollectionTexts{"Collection with index {0} overflowed depth limit",
                                                          "Collection was changed from readonly access collection"};
const BindScopeBase::Texts BindScopeBase::DictionaryTexts{"Dictionary with index {0} overflowed depth limit",
                                                          "Dictionary was changed from readonly access dictionary"};

// Moves a slot's locker for as long as it lives. A bind that leaves meanwhile has already reset its slot.
class BindScopeBase::SlotLock {
public:
    SlotLock(std::vector<Slot>& slots, int index, int step)
        : _slots(slots), _index(index), _step(step), _holder(slots[index].Bind) {
        _slots[_index].Locker += _step;
    }

    ~SlotLock() {
        if (_slots[_index].Bind == _holder) _slots[_index].Locker -= _step;
    }

private:
    // The vector and an index, not a pointer to the slot: a bind that registers during a visit may
    // make the vector grow and move its slots.
    std::vector<Slot>& _slots;
    int _index;
    int _step;
    const Collections::ICollectionBind* _holder;
};

int BindScopeBase::Register(Collections::ICollectionBind& bind) {
    if (IsDisposed()) Engine::Log::Exception(Engine::ObjectDisposedError("BindScope"));
    const auto index = std::ranges::find(_slots, nullptr, &Slot::Bind) - _slots.begin();
    // With both of the first two slots taken, the index is 2: the vector grows to 4 and the new
    // bind gets slot 2.
    if (index == std::ssize(_slots)) _slots.resize(_slots.size() * 2);
    _slots[index].Bind = &bind;
    return static_cast<int>(index);
}

void BindScopeBase::Unregister(int collectionIdx) { _slots[collectionIdx] = {}; }

// The interactor is set at the start, the initiator at the end, even after a throw. If slot 1
// broadcasts while slot 0 still does, the result is initiator 0 and interactor 1, which reveals
// the nesting.
void BindScopeBase::ExceptHandleWithOffset(int signalCollectionIdx, const Visit& visit) {
    _lastInteractor = signalCollectionIdx;
    try {
        VisitOthers(signalCollectionIdx, visit);
    } catch (...) {
        _lastInitiator = signalCollectionIdx;
        throw;
    }
    _lastInitiator = signalCollectionIdx;
}

void BindScopeBase::VisitOthers(int signalIdx, const Visit& visit) {
    const SlotLock writing(_slots, signalIdx, 1);
    // The locker is already raised here: 99 passes, 100 throws, and unwinding lowers it again.
    if (_slots[signalIdx].Locker > CollectionWriteDepthLimit) {
        throw BindContextException(Engine::Format(_texts.DepthOverflow, signalIdx));
    }
    for (int offset = 1; offset < std::ssize(_slots); ++offset) {
        // With four slots and slot 1 sending, the order is 2, 3, 0.
        const int index = (signalIdx + offset) % static_cast<int>(_slots.size());
        const Slot slot = _slots[index];
        if (slot.Locker < -1) throw BindContextException(_texts.ReadOnlyChange);
        if (slot.Locker == -1 || !slot.Bind) continue;
        const SlotLock reading(_slots, index, -1);
        visit(*slot.Bind);
    }
}

// Slots are emptied but not removed, so a bind that leaves later still finds its index in range.
void BindScopeBase::OnDispose() { std::ranges::fill(_slots, Slot{}); }

namespace Collections {

ScopeBindBase::ScopeBindBase(std::shared_ptr<BindScopeBase> scope)
    : _seats(std::move(scope)), _scopeIdx(_seats->Register(*this)) {}

ScopeBindBase::~ScopeBindBase() {
    // Once disposed, the bind has given its slot back, and another may hold it by now.
    if (!IsDisposed()) _seats->Unregister(_scopeIdx);
}

void ScopeBindBase::OnDispose() {
    _seats->Unregister(_scopeIdx);
    _relativeResources.Dispose();
}

// Resets carry no data to compare, so they are counted: the scope's own clear raises the count to
// 1, its event takes it back to 0, and the next reset counts as the container's own.
bool ScopeBindBase::TakeResetEcho() {
    if (_resetting < 1) return false;
    --_resetting;
    return true;
}

}  // namespace Collections
}  // namespace GameCore::UserInterfaceFramework::DataBinding::Binds
