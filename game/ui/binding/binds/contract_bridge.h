// A bridge keeps one cell in step with another of a different element type: it converts each element that comes and
// destroys the converted one when its source goes. Only the bridge may change the target cell.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/ui/binding/binds/collection_bind.h"
#include "game/ui/binding/binds/dictionary_bind.h"
#include "platform/di/type_id.h"

namespace GameCore::UserInterfaceFramework::DataBinding::Binds {

// Makes and disposes of the elements that a bridge puts into its target. The bridge keeps no
// record of pairs: Destroy receives whatever the target holds at the source element's index or
// key.
template <class TContract, class TTarget>
class IConvertContract {
public:
    virtual ~IConvertContract() = default;
    virtual TTarget Create(const TContract& contract) = 0;
    virtual void Destroy(const TTarget& target) = 0;
};

// Builds a contract from two functions. Both must be set, because calling an empty std::function
// throws, and a missing destroy would show only when the first element is replaced or leaves.
template <class TContract, class TTarget>
class FunctorConverter final : public IConvertContract<TContract, TTarget> {
public:
    FunctorConverter(std::function<TTarget(const TContract&)> create, std::function<void(const TTarget&)> destroy)
        : _create(std::move(create)), _destroy(std::move(destroy)) {}

    TTarget Create(const TContract& contract) override { return _create(contract); }
    void Destroy(const TTarget& target) override { _destroy(target); }

private:
    std::function<TTarget(const TContract&)> _create;
    std::function<void(const TTarget&)> _destroy;
};

namespace Collections::Contracts {

class ContractBridgeBase : public Utility::Objects::DisposableObject {
protected:
    // The type name and the message are kept as a view and a pointer, not copied, so both must
    // outlive the bridge. The message receives the key as {0} and the type name as {1}.
    ContractBridgeBase(std::uint32_t targetKey, std::string_view targetType, const char* brokenMessage)
        : _targetKey(targetKey), _targetType(targetType), _brokenMessage(brokenMessage) {}

    template <class TEvent, class F>
    void Follow(const Rx::Observable<TEvent>& events, F handler) {
        // Collected in one place, so that disposing the bridge ends the conversion and the guard
        // together.
        _dependentResource.Add(events.Subscribe(this, std::move(handler)));
    }

    // The target's bind subscribed first, so a change of the bridge's own has been broadcast by the time this hears it.
    void Guard(const auto&... events) { (Follow(events, &ContractBridgeBase::BrokeBridgeIfChanged), ...); }

    // Converted elements stay in the target cell.
    void OnDispose() final;

    // The source's bind is A, the target's is B. They are destroyed after the collections they are
    // bound to, because those are members of the derived class, so a bind must bear its collection
    // going first.
    std::unique_ptr<ICollectionBind> _bindA;
    std::unique_ptr<ICollectionBind> _bindB;

private:
    void BrokeBridgeIfChanged();

    std::uint32_t _targetKey;
    std::string_view _targetType;
    const char* _brokenMessage;
    Rx::CompositeDisposable _dependentResource;
};

// The name of an element's class, whatever handle it travels in.
template <class T>
inline constexpr std::string_view ElementName = Di::TypeOf<T>->Name;
template <class T>
inline constexpr std::string_view ElementName<std::shared_ptr<T>> = ElementName<T>;

// Holds a private collection on each side: A mirrors the source cell and B feeds the target cell.
// Element i of B is the converted element i of A, and each handler below has to keep the two
// aligned.
template <class TSource, class TTarget>
class CollectionContractBridge final : public ContractBridgeBase {
public:
    CollectionContractBridge(std::shared_ptr<CollectionBindScope<TSource>> source,
                             std::shared_ptr<CollectionBindScope<TTarget>> target, std::uint32_t targetKey,
                             std::shared_ptr<IConvertContract<TSource, TTarget>> contract)
        : ContractBridgeBase(targetKey, ElementName<TTarget>,
                             "Array contract bridge will be broke: Dependent array {0}:{1} was changed"),
          _contract(std::move(contract)) {
        // Both private collections take over what their cells hold. The alignment by index
        // therefore needs a target cell that is empty at this point: with [x] in it and [a] in the
        // source, the converted a would land at index 1, not 0.
        constexpr auto TakeContent = CollectionMargeOption::ReplaceCollection;
        _bindA = std::make_unique<CollectionBind<TSource>>(std::move(source), _collectionA, TakeContent);
        _bindB = std::make_unique<CollectionBind<TTarget>>(std::move(target), _collectionB, TakeContent);
        // Each Add passes through bind B into the target cell. The loop runs over a copy, since
        // whoever hears of an added element may change the source meanwhile. The guard isn't
        // subscribed yet, so this filling isn't checked.
        for (const TSource& item : std::vector(_collectionA.Items())) _collectionB.Add(_contract->Create(item));

        Follow(_collectionA.ObserveAdd(), [this](const Rx::CollectionAddEvent<TSource>& added) {
            // A source insert of b at index 1 puts Create(b) at index 1 of B, and bind B carries
            // it on to the target cell.
            _collectionB.Insert(added.Index, _contract->Create(added.Value));
        });
        Follow(_collectionA.ObserveReplace(), [this](const Rx::CollectionReplaceEvent<TSource>& replaced) {
            // The old target is destroyed while B still holds it, and only then is its successor
            // created and set. The temporary gives Destroy a value of its own instead of a
            // reference into B.
            _contract->Destroy(TTarget(_collectionB[replaced.Index]));
            _collectionB.Set(replaced.Index, _contract->Create(replaced.NewValue));
        });
        Follow(_collectionA.ObserveMove(), [this](const Rx::CollectionMoveEvent<TSource>& moved) {
            // The converted element moves along with its source; nothing is created or destroyed.
            _collectionB.Move(moved.OldIndex, moved.NewIndex);
        });
        Follow(_collectionA.ObserveReset(), [this] {
            // Copied before the clear, which would leave nothing to destroy. Destroy runs last,
            // when the target cell has already let the elements go.
            const std::vector<TTarget> items = _collectionB.Items();
            _collectionB.Clear();
            for (const TTarget& item : items) _contract->Destroy(item);
        });
        Follow(_collectionA.ObserveRemove(), [this](const Rx::CollectionRemoveEvent<TSource>& removed) {
            // A copy again, since RemoveAt would end the life of a referenced element before
            // Destroy could use it.
            const TTarget item = _collectionB[removed.Index];
            _collectionB.RemoveAt(removed.Index);
            _contract->Destroy(item);
        });
        // Only B is guarded. Changes of the source come in through A and reach B by the handlers
        // above.
        Guard(_collectionB.ObserveAdd(), _collectionB.ObserveReplace(), _collectionB.ObserveMove(),
              _collectionB.ObserveReset(), _collectionB.ObserveRemove());
    }

private:
    std::shared_ptr<IConvertContract<TSource, TTarget>> _contract;
    Rx::ReactiveCollection<TSource> _collectionA;
    Rx::ReactiveCollection<TTarget> _collectionB;
};

// Converts only what changes after it was made, not the entries that the source already holds.
template <class TKey, class TSource, class TTarget>
class DictionaryContractBridge final : public ContractBridgeBase {
public:
    // Works as the collection bridge does, but pairs elements by key instead of by index, so no
    // order has to be kept.
    DictionaryContractBridge(std::shared_ptr<DictionaryBindScope<TKey, TSource>> source,
                             std::shared_ptr<DictionaryBindScope<TKey, TTarget>> target, std::uint32_t targetKey,
                             std::shared_ptr<IConvertContract<TSource, TTarget>> contract)
        : ContractBridgeBase(targetKey, ElementName<TTarget>,
                             "Dictionary contract bridge will be broke: Dependent dictionary {0}:{1} has been changed"),
          _contract(std::move(contract)) {
        constexpr auto TakeContent = CollectionMargeOption::ReplaceCollection;
        _bindA = std::make_unique<DictionaryBind<TKey, TSource>>(std::move(source), _dictionaryA, TakeContent);
        _bindB = std::make_unique<DictionaryBind<TKey, TTarget>>(std::move(target), _dictionaryB, TakeContent);

        Follow(_dictionaryA.ObserveAdd(), [this](const Rx::DictionaryAddEvent<TKey, TSource>& added) {
            _dictionaryB.Add(added.Key, _contract->Create(added.Value));
        });
        Follow(_dictionaryA.ObserveReplace(), [this](const Rx::DictionaryReplaceEvent<TKey, TSource>& replaced) {
            // An entry that the source held before the bridge was made may have no converted
            // partner. Then there is nothing to destroy, and the replacement is the first value to
            // be converted for that key.
            if (const TTarget* old = _dictionaryB.Find(replaced.Key)) _contract->Destroy(TTarget(*old));
            _dictionaryB.Set(replaced.Key, _contract->Create(replaced.NewValue));
        });
        Follow(_dictionaryA.ObserveReset(), [this] {
            // Taken before the clear, so that the converted values can still be destroyed after
            // it.
            const auto entries = _dictionaryB.Entries();
            _dictionaryB.Clear();
            for (const auto& [key, item] : entries) _contract->Destroy(item);
        });
        Follow(_dictionaryA.ObserveRemove(), [this](const Rx::DictionaryRemoveEvent<TKey, TSource>& removed) {
            // Removing an unconverted entry has nothing to undo in the target.
            if (!_dictionaryB.ContainsKey(removed.Key)) return;
            const TTarget item = _dictionaryB[removed.Key];
            _dictionaryB.Remove(removed.Key);
            _contract->Destroy(item);
        });
        // Subscribed after bind B, as the guard's test needs: it reads the state that a finished
        // broadcast leaves behind.
        Guard(_dictionaryB.ObserveAdd(), _dictionaryB.ObserveReplace(), _dictionaryB.ObserveReset(),
              _dictionaryB.ObserveRemove());
    }

private:
    std::shared_ptr<IConvertContract<TSource, TTarget>> _contract;
    Rx::ReactiveDictionary<TKey, TSource> _dictionaryA;
    Rx::ReactiveDictionary<TKey, TTarget> _dictionaryB;
};

}  // namespace Collections::Contracts
}  // namespace GameCore::UserInterfaceFramework::DataBinding::Binds
