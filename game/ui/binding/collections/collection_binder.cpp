/*
 * Keeps a bound list of item contexts and turns each change in it into binder events. OnBind
 * subscribes to the list first and then binds it under its key; a change raises its events and
 * afterwards calls the matching hook. Resets, and the unbinding of a list that holds items, end in
 * ReportReset. A separate component relays the events to wired calls while it is enabled.
 */
#include "game/ui/binding/collections/collection_binder.h"

#include "platform/assets/registry.h"
#include "platform/assets/wired_event.h"

namespace GameCore::UserInterfaceFramework::Binder::Collections {

void CollectionBinderBase::OnBind(BindContext&) {
    _disposable.Add(_contextsCollection.ObserveAdd().Subscribe(this, [this](const auto& added) {
        ItemAdded(added.Index, added.Value);
        OnAdd(added);
    }));
    _disposable.Add(_contextsCollection.ObserveMove().Subscribe(this, [this](const auto& moved) {
        // For [a, b, c] with a moved from 0 to 2, listeners drop entry 0, leaving [b, c], and then
        // insert a at 2.
        ItemRemoved(moved.OldIndex);
        ItemAdded(moved.NewIndex, moved.Value);
        OnMove(moved);
    }));
    _disposable.Add(_contextsCollection.ObserveRemove().Subscribe(this, [this](const auto& removed) {
        ItemRemoved(removed.Index);
        OnRemove(removed);
    }));
    _disposable.Add(_contextsCollection.ObserveReplace().Subscribe(this, [this](const auto& replaced) {
        ItemReplaced(replaced.Index, replaced.NewValue);
        OnReplace(replaced);
    }));
    _disposable.Add(_contextsCollection.ObserveReset().Subscribe(this, &CollectionBinderBase::ReportReset));
    // Bound last, so that items written into the list by the binding are already reported.
    Binds().BindCollection(_listKey, _contextsCollection);
}

void CollectionBinderBase::OnUnbind() {
    // An empty list is left alone, so listeners get no Clear from here without items.
    if (Count() == 0) return;
    _contextsCollection.Clear();
    ReportReset();
}

void CollectionBinderBase::ReportReset() {
    Clear();
    OnReset();
}

REGISTER_TYPE(CollectionBinder)
REGISTER_TYPE(DictionaryIntKeyBinder)
REGISTER_TYPE(DictionaryStringKeyBinder)
REGISTER_TYPE(DictionaryObjectKeyBinder)

// Passes the events of the binder beside it on to calls wired in content, after the collection views have had them.
class CollectionBinderEvent final : public Engine::Component {
public:
    STORED_FIELDS(_addedItem, _removedItem, _replacedItem, _clearedItems)
    int ExecutionOrder() const override { return 10; }

private:
    void OnEnable() override {
        // A CollectionBinder has to be on the same node; the dictionary binders are separate types
        // and do not serve here.
        CollectionBinder& binder = *GetComponent<CollectionBinder>();
        _relays.Add(binder.Clear.Add(this, [this] { _clearedItems(); }));
        _relays.Add(binder.ItemAdded.Add(this, [this](int idx, const BindContextPtr& item) { _addedItem(idx, item); }));
        _relays.Add(binder.ItemRemoved.Add(this, [this](int idx) { _removedItem(idx); }));
        _relays.Add(
            binder.ItemReplaced.Add(this, [this](int idx, const BindContextPtr& item) { _replacedItem(idx, item); }));
    }

    void OnDisable() override { _relays.Clear(); }

    Engine::WiredEvent<int, const BindContextPtr&> _addedItem, _replacedItem;
    Engine::WiredEvent<int> _removedItem;
    Engine::WiredEvent<> _clearedItems;
    Rx::CompositeDisposable _relays;
};
REGISTER_TYPE(CollectionBinderEvent)

}
