// Binders that mirror a presenter's list or dictionary of item contexts and report its changes to collection views.
#pragma once

#include <variant>

#include "game/ui/binding/binders/view_binder_base.h"

namespace GameCore::UserInterfaceFramework::Binder::Collections {

using DataBinding::BindContextPtr;

namespace Delegates {
using CollectionChangeIdxAction = Engine::Event<int, const BindContextPtr&>;
using CollectionRemoveAction = Engine::Event<int>;
}

// Every event follows its change. A move is reported as a removal and an addition.
class ICollectionBinder {
public:
    virtual ~ICollectionBinder() = default;

    // Nothing may be read before this is true.
    virtual bool Initialized() const = 0;
    virtual int Count() const = 0;
    virtual const BindContextPtr& operator[](int idx) const = 0;

    Delegates::CollectionChangeIdxAction ItemAdded;
    // In a move the list has its final order before this is raised, so a listener that reads by
    // index between the removal and the addition sees the moved item in its new place.
    Delegates::CollectionRemoveAction ItemRemoved;
    Delegates::CollectionChangeIdxAction ItemReplaced;
    Engine::Event<> Clear;
};

class CollectionBinderBase : public ViewBinderBase, public ICollectionBinder {
public:
    STORED_FIELDS(_listKey)

    bool Initialized() const final { return true; }
    int Count() const final { return _contextsCollection.Count(); }
    const BindContextPtr& operator[](int idx) const final { return _contextsCollection[idx]; }

protected:
    // An override has to call this one, which subscribes to the list and binds it.
    void OnBind(BindContext& bindContext) override;
    void OnUnbind() override;

    // Each runs after the events of its change.
    virtual void OnReset() {}
    virtual void OnReplace(const Rx::CollectionReplaceEvent<BindContextPtr>&) {}
    virtual void OnRemove(const Rx::CollectionRemoveEvent<BindContextPtr>&) {}
    // Called once for a move, after both events; OnRemove and OnAdd are not called for it.
    virtual void OnMove(const Rx::CollectionMoveEvent<BindContextPtr>&) {}
    virtual void OnAdd(const Rx::CollectionAddEvent<BindContextPtr>&) {}

private:
    void ReportReset();

    std::string _listKey;
    Rx::ReactiveCollection<BindContextPtr> _contextsCollection;
};

class CollectionBinder final : public CollectionBinderBase {};

// Shows a dictionary as a list in the order of its keys.
template <class TKey>
class DictionaryBinderBase : public ViewBinderBase, public ICollectionBinder {
public:
    STORED_FIELDS(_dictionaryKey)

    bool Initialized() const final { return static_cast<bool>(_comparer); }
    int Count() const final { return static_cast<int>(_bindContexts.size()); }
    // Throws on an index out of range. The reference is good until the next change to the sorted
    // list.
    const BindContextPtr& operator[](int idx) const final { return _bindContexts.at(idx).second; }

protected:
    using Comparer = std::function<bool(const TKey&, const TKey&)>;

    // Asked once, at the first bind.
    virtual Comparer GetKeyComparer() const { return std::less<TKey>(); }

private:
    void OnBind(BindContext&) final {
        // Set before the subscriptions, since their handlers search with it. It is kept through
        // later binds, so Initialized() stays true after an unbind.
        if (!_comparer) _comparer = GetKeyComparer();
        _disposable.Add(_contextsDictionary.ObserveAdd().Subscribe(this, [this](const auto& added) {
            // With keys 2, 5 and 9 shown, key 7 gets index 2 and goes in front of 9.
            const int idx = PositionOf(added.Key);
            _bindContexts.emplace(_bindContexts.begin() + idx, added.Key, added.Value);
            ItemAdded(idx, added.Value);
        }));
        _disposable.Add(_contextsDictionary.ObserveRemove().Subscribe(this, [this](const auto& removed) {
            // The dictionary has dropped the key but the sorted list still has it, so the search
            // finds its entry.
            const int idx = PositionOf(removed.Key);
            _bindContexts.erase(_bindContexts.begin() + idx);
            ItemRemoved(idx);
        }));
        _disposable.Add(_contextsDictionary.ObserveReplace().Subscribe(this, [this](const auto& replaced) {
            const int idx = PositionOf(replaced.Key);
            _bindContexts[idx].second = replaced.NewValue;
            ItemReplaced(idx, replaced.NewValue);
        }));
        _disposable.Add(_contextsDictionary.ObserveReset().Subscribe(this, &DictionaryBinderBase::ReportReset));
        // Bound after the handlers are in place, so entries that arrive with the binding are
        // sorted in too.
        Binds().BindDictionary(_dictionaryKey, _contextsDictionary);
    }

    void OnUnbind() final {
        _contextsDictionary.Clear();
        // The clear may have emptied the list already through the reset subscription; the check
        // keeps Clear from being raised twice, or for a list that had no items.
        if (!_bindContexts.empty()) ReportReset();
    }

    void ReportReset() {
        _bindContexts.clear();
        Clear();
    }

    // A binary search for the first position whose key is not less than this one, or the size when
    // there is none. It is right only while the list is sorted by the same comparer.
    int PositionOf(const TKey& key) const {
        return static_cast<int>(std::ranges::lower_bound(_bindContexts, key, _comparer, &Entry::first) -
                                _bindContexts.begin());
    }

    using Entry = std::pair<TKey, BindContextPtr>;

    std::string _dictionaryKey;
    Comparer _comparer;
    std::vector<Entry> _bindContexts;
    Rx::ReactiveDictionary<TKey, BindContextPtr> _contextsDictionary;
};

// For a dictionary whose keys are of more than one kind. Numbers come before texts.
using ObjectKey = std::variant<std::int64_t, double, std::string>;

class DictionaryIntKeyBinder final : public DictionaryBinderBase<int> {};
class DictionaryStringKeyBinder final : public DictionaryBinderBase<std::string> {};
// std::less on a variant compares the kind first and the value second, so the integer 7 comes
// before the double 2.5.
class DictionaryObjectKeyBinder final : public DictionaryBinderBase<ObjectKey> {};

}
