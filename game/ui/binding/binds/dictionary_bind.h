// A dictionary cell keeps one dictionary under a key, and replays each change into every dictionary bound to it.
#pragma once

#include "game/ui/binding/binds/bind_scope.h"
#include "platform/rx/dictionary.h"

namespace GameCore::UserInterfaceFramework::DataBinding::Binds::Collections {

// The side of a bind that only its scope uses.
template <class TKey, class TValue>
class IDictionaryRestrictedBind : public ScopeBindBase {
public:
    using ScopeBindBase::ScopeBindBase;

    virtual void ScopeAdd(const Rx::DictionaryAddEvent<TKey, TValue>& event) = 0;
    virtual void ScopeRemove(const Rx::DictionaryRemoveEvent<TKey, TValue>& event) = 0;
    virtual void ScopeReplace(const Rx::DictionaryReplaceEvent<TKey, TValue>& event) = 0;
    virtual void ScopeReset() = 0;
};

// Each operation applies a change that the dictionary in slot `fromIdx` has already made to itself.
template <class TKey, class TValue>
class DictionaryBindScope final : public BindScopeBase {
public:
    DictionaryBindScope() : BindScopeBase(DictionaryTexts) {}

    const Rx::ReactiveDictionary<TKey, TValue>& Content() const { return _commonDictionary; }

    void Add(int fromIdx, const Rx::DictionaryAddEvent<TKey, TValue>& event) {
        // The kept copy changes before the broadcast, so Content() already holds the entry while
        // the other binds write it to their dictionaries.
        _commonDictionary.Add(event.Key, event.Value);
        Broadcast(fromIdx, &Bind::ScopeAdd, event);
    }

    void Remove(int fromIdx, const Rx::DictionaryRemoveEvent<TKey, TValue>& event) {
        _commonDictionary.Remove(event.Key);
        Broadcast(fromIdx, &Bind::ScopeRemove, event);
    }

    void Replace(int fromIdx, const Rx::DictionaryReplaceEvent<TKey, TValue>& event) {
        _commonDictionary.Set(event.Key, event.NewValue);
        Broadcast(fromIdx, &Bind::ScopeReplace, event);
    }

    void Clear(int fromIdx) {
        _commonDictionary.Clear();
        Broadcast(fromIdx, &Bind::ScopeReset);
    }

private:
    using Bind = IDictionaryRestrictedBind<TKey, TValue>;

    // The cast is unchecked: it relies on each bind in this scope being an
    // IDictionaryRestrictedBind with the same key and value types. The pack is empty for a reset,
    // which carries no event.
    void Broadcast(int fromIdx, auto write, const auto&... event) {
        ExceptHandleWithOffset(fromIdx, [&](ICollectionBind& bind) { (static_cast<Bind&>(bind).*write)(event...); });
    }

    void OnDispose() override {
        BindScopeBase::OnDispose();
        // Emptied directly and not through Clear(int), so this step sends no reset to the bound
        // dictionaries.
        _commonDictionary.Clear();
    }

    Rx::ReactiveDictionary<TKey, TValue> _commonDictionary;
};

// Does not own its dictionary, and falls silent when the dictionary goes. Entries that the dictionary holds when it is
// bound to an empty scope stay its own.
template <class TKey, class TValue>
class DictionaryBind final : public IDictionaryRestrictedBind<TKey, TValue> {
public:
    DictionaryBind(std::shared_ptr<DictionaryBindScope<TKey, TValue>> scope,
                   Rx::ReactiveDictionary<TKey, TValue>& boundDictionary, CollectionMargeOption margeOption)
        : IDictionaryRestrictedBind<TKey, TValue>(scope), _scope(*scope), _boundDictionary(&boundDictionary) {
        // Runs before the relays below are subscribed, so what the dictionary takes from the scope
        // here is not sent back to it.
        if (_scope.Content().Count() > 0) Reconcile(margeOption);
        Relay(boundDictionary.ObserveAdd(), _addingStack, &Scope::Add);
        // A reset has no key or value to match an echo by, so ScopeReset counts the ones it causes
        // instead of listing them.
        this->_relativeResources.Add(boundDictionary.ObserveReset().Subscribe(this, [this] {
            if (!this->TakeResetEcho()) _scope.Clear(this->_scopeIdx);
        }));
        Relay(boundDictionary.ObserveRemove(), _removingStack, &Scope::Remove);
        Relay(boundDictionary.ObserveReplace(), _replacingStack, &Scope::Replace);
    }

    void ScopeAdd(const Rx::DictionaryAddEvent<TKey, TValue>& event) override {
        if (!_boundDictionary) return;
        // Listed before the write, so that the relay on ObserveAdd finds the entry when the
        // dictionary reports this change and does not send it to the scope again.
        _addingStack.push_back(event);
        _boundDictionary->Add(event.Key, event.Value);
    }

    // A key that was only ever the sender's own has no echo here.
    void ScopeRemove(const Rx::DictionaryRemoveEvent<TKey, TValue>& event) override {
        if (!_boundDictionary || !_boundDictionary->ContainsKey(event.Key)) return;
        _removingStack.push_back(event);
        _boundDictionary->Remove(event.Key);
    }

    void ScopeReplace(const Rx::DictionaryReplaceEvent<TKey, TValue>& event) override {
        if (!_boundDictionary) return;
        // A dictionary bound to an empty scope with {a: 1} keeps that entry to itself; when it
        // later sets a to 2, a dictionary without a gets a replace for a key it never had. Going
        // in as an add, the change is listed in _addingStack, where its echo is looked up.
        if (!_boundDictionary->ContainsKey(event.Key)) return ScopeAdd({event.Key, event.NewValue});
        _replacingStack.push_back(event);
        _boundDictionary->Set(event.Key, event.NewValue);
    }

    void ScopeReset() override {
        if (!_boundDictionary) return;
        ++this->_resetting;
        _boundDictionary->Clear();
    }

private:
    using Scope = DictionaryBindScope<TKey, TValue>;

    // ReplaceCollection makes the dictionary match the scope, ReplaceScope the scope match the
    // dictionary. Otherwise a dictionary with entries is merged and the scope's value wins: scope
    // {a: 1} and dictionary {a: 2, b: 3} both end as {a: 1, b: 3}, and b reaches the other bound
    // dictionaries through the scope.
    void Reconcile(CollectionMargeOption margeOption) {
        if (margeOption == CollectionMargeOption::ReplaceCollection) return TakeScopeContent();
        if (margeOption == CollectionMargeOption::ReplaceScope) {
            _scope.Clear(this->_scopeIdx);
            GiveNewEntries();
        } else if (_boundDictionary->Count() > 0) {
            GiveNewEntries();
            TakeScopeContent();
        }
    }

    void GiveNewEntries() {
        // A copy is walked, because adding to the scope writes to other dictionaries, whose
        // listeners may change this one.
        for (const auto& [key, value] : std::vector(_boundDictionary->Entries())) {
            if (!_scope.Content().ContainsKey(key)) _scope.Add(this->_scopeIdx, {key, value});
        }
    }

    void TakeScopeContent() {
        // Entries held only by the dictionary are lost here unless GiveNewEntries has put them in
        // the scope first.
        _boundDictionary->Clear();
        for (const auto& [key, value] : std::vector(_scope.Content().Entries())) _boundDictionary->Add(key, value);
    }

    // Sends the dictionary's own changes to the scope and swallows those the scope caused.
    // `expected` is captured by reference, so it has to be a member that lives as long as the
    // subscription.
    template <class TEvent>
    void Relay(const Rx::Observable<TEvent>& events, std::vector<TEvent>& expected,
               void (Scope::*apply)(int, const TEvent&)) {
        this->_relativeResources.Add(events.Subscribe(this, [this, &expected, apply](const TEvent& event) {
            if (!this->TakeEcho(expected, event)) (_scope.*apply)(this->_scopeIdx, event);
        }));
    }

    Scope& _scope;
    Engine::Ref<Rx::ReactiveDictionary<TKey, TValue>> _boundDictionary;
    std::vector<Rx::DictionaryAddEvent<TKey, TValue>> _addingStack;
    std::vector<Rx::DictionaryRemoveEvent<TKey, TValue>> _removingStack;
    std::vector<Rx::DictionaryReplaceEvent<TKey, TValue>> _replacingStack;
};

}  // namespace GameCore::UserInterfaceFramework::DataBinding::Binds::Collections
