// A collection cell keeps one list under a key, and every reactive collection bound to that key identical to it.
#pragma once

#include "game/ui/binding/bind_context_exception.h"
#include "game/ui/binding/binds/bind_scope.h"
#include "platform/rx/collection.h"

namespace GameCore::UserInterfaceFramework::DataBinding::Binds {
namespace Collections {

// The side of a bind that only its scope uses.
template <class TValue>
class ICollectionRestrictedBind : public ScopeBindBase {
public:
    using ScopeBindBase::ScopeBindBase;

    // The scope calls these during a broadcast, when its own list already holds the change. An
    // implementation must not report the resulting event back as a new change.
    virtual void ScopeInsert(const Rx::CollectionAddEvent<TValue>& event) = 0;
    virtual void ScopeRemove(const Rx::CollectionRemoveEvent<TValue>& event) = 0;
    virtual void ScopeReplace(const Rx::CollectionReplaceEvent<TValue>& event) = 0;
    virtual void ScopeMove(const Rx::CollectionMoveEvent<TValue>& event) = 0;
    virtual void ScopeReset() = 0;
};

}  // namespace Collections

// Each operation applies a change that the collection in slot `fromIdx` has already made to itself.
template <class TValue>
class CollectionBindScope final : public BindScopeBase {
public:
    CollectionBindScope() : BindScopeBase(CollectionTexts) {}

    int Count() const { return _commonArray.Count(); }
    int IndexOf(const TValue& value) const { return _commonArray.IndexOf(value); }
    const TValue& operator[](int index) const { return _commonArray[index]; }
    const std::vector<TValue>& Items() const { return _commonArray.Items(); }

    // The cell's list changes before the broadcast, here and in the operations below, so a
    // subscriber that reads the cell during the broadcast finds the new content.
    void Insert(int fromIdx, const Rx::CollectionAddEvent<TValue>& event) {
        _commonArray.Insert(event.Index, event.Value);
        Broadcast(fromIdx, &Bind::ScopeInsert, event);
    }

    // The index is the position before the removal: index 1 of [a, b, c] leaves [a, c] in the cell
    // and then in each receiver.
    void Remove(int fromIdx, const Rx::CollectionRemoveEvent<TValue>& event) {
        _commonArray.RemoveAt(event.Index);
        Broadcast(fromIdx, &Bind::ScopeRemove, event);
    }

    void Replace(int fromIdx, const Rx::CollectionReplaceEvent<TValue>& event) {
        _commonArray.Set(event.Index, event.NewValue);
        Broadcast(fromIdx, &Bind::ScopeReplace, event);
    }

    void Move(int fromIdx, const Rx::CollectionMoveEvent<TValue>& event) {
        _commonArray.Move(event.OldIndex, event.NewIndex);
        Broadcast(fromIdx, &Bind::ScopeMove, event);
    }

    void Clear(int fromIdx) {
        _commonArray.Clear();
        Broadcast(fromIdx, &Bind::ScopeReset);
    }

private:
    using Bind = Collections::ICollectionRestrictedBind<TValue>;

    // Calls one Scope method on each receiver; the event pack is empty for a reset. The downcast
    // relies on every seated bind being an ICollectionRestrictedBind of this TValue, and another
    // kind in a slot would be undefined behaviour.
    void Broadcast(int fromIdx, auto write, const auto&... event) {
        ExceptHandleWithOffset(
            fromIdx, [&](Collections::ICollectionBind& bind) { (static_cast<Bind&>(bind).*write)(event...); });
    }

    // The slots are emptied first and the list is cleared without a broadcast, so bound
    // collections keep what they hold.
    void OnDispose() override {
        BindScopeBase::OnDispose();
        _commonArray.Clear();
    }

    // Nobody watches it; it is here for its checked operations.
    Rx::ReactiveCollection<TValue> _commonArray;
};

namespace Collections {

// Does not own its collection, and falls silent when the collection goes.
template <class TValue>
class CollectionBind final : public ICollectionRestrictedBind<TValue> {
public:
    CollectionBind(std::shared_ptr<CollectionBindScope<TValue>> scope, Rx::ReactiveCollection<TValue>& boundCollection,
                   CollectionMargeOption margeOption)
        : ICollectionRestrictedBind<TValue>(scope), _scope(*scope), _boundCollection(&boundCollection) {
        // Reconciling comes before the subscriptions, so that filling the collection from the cell
        // isn't sent back as new changes. When both sides are empty it is skipped, and then even
        // Merge doesn't throw.
        if (_scope.Count() > 0 || boundCollection.Count() > 0) Reconcile(margeOption);
        Relay(boundCollection.ObserveAdd(), _addingStack, &Scope::Insert);
        Relay(boundCollection.ObserveRemove(), _removingStack, &Scope::Remove);
        Relay(boundCollection.ObserveReplace(), _replacingStack, &Scope::Replace);
        Relay(boundCollection.ObserveMove(), _movingStack, &Scope::Move);
        this->_relativeResources.Add(boundCollection.ObserveReset().Subscribe(this, [this] {
            if (!this->TakeResetEcho()) _scope.Clear(this->_scopeIdx);
        }));
    }

    void ScopeInsert(const Rx::CollectionAddEvent<TValue>& event) override {
        // The event is noted before the write, because the collection reports the insert from
        // inside it. For {1, x} the note is pushed, the insert raises {1, x}, and Relay's handler
        // pops the note and sends nothing. Without the note the echo would be inserted into the
        // cell again.
        if (Expect(_addingStack, event)) _boundCollection->Insert(event.Index, event.Value);
    }

    void ScopeRemove(const Rx::CollectionRemoveEvent<TValue>& event) override {
        if (Expect(_removingStack, event)) _boundCollection->RemoveAt(event.Index);
    }

    void ScopeReplace(const Rx::CollectionReplaceEvent<TValue>& event) override {
        if (Expect(_replacingStack, event)) _boundCollection->Set(event.Index, event.NewValue);
    }

    void ScopeMove(const Rx::CollectionMoveEvent<TValue>& event) override {
        if (Expect(_movingStack, event)) _boundCollection->Move(event.OldIndex, event.NewIndex);
    }

    void ScopeReset() override {
        if (!_boundCollection) return;
        // Counted before the clear, for the same reason as the notes above.
        ++this->_resetting;
        _boundCollection->Clear();
    }

private:
    using Scope = CollectionBindScope<TValue>;

    // Settles which side wins when the cell or the collection has content. A throw from here
    // leaves the constructor, but the base destructor still runs and gives the slot back.
    void Reconcile(CollectionMargeOption margeOption) {
        if (margeOption == CollectionMargeOption::Merge)
            throw Engine::NotImplementedError("Collections can't be merged");
        if (margeOption == CollectionMargeOption::ReplaceCollection) return TakeScopeContent();
        // The clear empties the other bound collections too, and each insert then reaches them one
        // by one. With [a, b] in the cell and [x, y] here, the cell goes through [] and [x] to [x,
        // y]. The own collection isn't written, since a sender's slot is left out of its
        // broadcast.
        _scope.Clear(this->_scopeIdx);
        for (int i = 0; i < _boundCollection->Count(); ++i) _scope.Insert(this->_scopeIdx, {i, (*_boundCollection)[i]});
    }

    // The collection's own subscribers run meanwhile, and may spoil the copy.
    void TakeScopeContent() {
        // A copy, because a subscriber of the collection may change the cell while the items are
        // being added.
        const std::vector<TValue> items = _scope.Items();
        _boundCollection->Clear();
        for (const TValue& item : items) _boundCollection->Add(item);
        // The count is compared first, so that a lost or extra element gets a message of its own.
        if (_boundCollection->Count() != std::ssize(items)) {
            throw FailedSyncCollectionException("Bound collection has different element count");
        }
        if (_boundCollection->Items() != items) {
            throw FailedSyncCollectionException(
                "Failed validation objects one or more objects in bound collection isn't same with original, but must "
                "be same.");
        }
    }

    template <class TEvent>
    bool Expect(std::vector<TEvent>& expected, const TEvent& event) {
        // With the collection gone no event would come to take the note off again, so none is
        // pushed.
        if (!_boundCollection) return false;
        expected.push_back(event);
        return true;
    }

    template <class TEvent>
    void Relay(const Rx::Observable<TEvent>& events, std::vector<TEvent>& expected,
               void (Scope::*apply)(int, const TEvent&)) {
        // Each kind of event has its own stack and scope operation. An event that equals the top
        // note is an echo and ends here; any other is the collection's own change and goes to the
        // scope.
        this->_relativeResources.Add(events.Subscribe(this, [this, &expected, apply](const TEvent& event) {
            if (!this->TakeEcho(expected, event)) (_scope.*apply)(this->_scopeIdx, event);
        }));
    }

    // A plain reference is enough: the shared pointer in the base keeps the scope alive as long as
    // the bind.
    Scope& _scope;
    Engine::Ref<Rx::ReactiveCollection<TValue>> _boundCollection;
    std::vector<Rx::CollectionAddEvent<TValue>> _addingStack;
    std::vector<Rx::CollectionRemoveEvent<TValue>> _removingStack;
    std::vector<Rx::CollectionReplaceEvent<TValue>> _replacingStack;
    std::vector<Rx::CollectionMoveEvent<TValue>> _movingStack;
};

}  // namespace Collections
}  // namespace GameCore::UserInterfaceFramework::DataBinding::Binds
