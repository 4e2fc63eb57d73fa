// The meeting place, for one screen or one list item, of the code that owns the data and the binders that show it.
// Both sides name a shared cell by a key and attach to it with a bind; bind_context_extensions.h has the operations.
// A sub-context never sees its parent's cells.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/core/pooling/object_pool.h"
#include "game/ui/binding/bind_context_extensions.h"
#include "game/ui/binding/typed_collection.h"

namespace GameCore::UserInterfaceFramework::DataBinding {

using BindContextPtr = std::shared_ptr<BindContext>;

// The data of a screen or a list item, which binds its cells into the context it is given.
class IDataContext {
public:
    virtual ~IDataContext() = default;
    virtual void Bind(BindContext& context) = 0;
};

// The collecting form of the operations: see BindContext::Into.
class CollectingBinds : public BindContextExtensions<CollectingBinds> {
public:
    CollectingBinds(BindContext& context, Rx::CompositeDisposable& disposable)
        : _context(context), _disposable(disposable) {}

private:
    friend BindContextExtensions;

    template <class F>
    bool Attach(BindKey key, F& create);

    BindContext& _context;
    Rx::CompositeDisposable& _disposable;
};

class BindContext : public Engine::Tracked, public BindContextExtensions<BindContext> {
public:
    // While one lives, new binds count as the view's; see UnmatchedKeys.
    class ViewSide {
    public:
        explicit ViewSide(BindContext& context) : _context(context) { ++_context._viewSide; }
        ViewSide(const ViewSide&) = delete;
        ~ViewSide() { --_context._viewSide; }

    private:
        BindContext& _context;
    };

    // The one pool of the program. Returning a context finalises it.
    static Utility::Pooling::ObjectPoolStrategy<BindContext>& Pool();
    static std::uint32_t GetHashKey(std::string_view key);

    BindContextPtr SubContext();
    // False, and nothing happens, unless this is the context's parent.
    bool ReturnContext(const BindContextPtr& context);
    // Emits once, when the parent takes this context back and its cells still exist.
    Rx::Observable<Rx::Unit> WhenFinalize() const { return _finalizeSubject.First(); }

    // The same operations, skipping blank keys and adding each subscription to `disposable`.
    CollectingBinds Into(Rx::CompositeDisposable& disposable) { return {*this, disposable}; }

    // A value that labels can show too: Bind and TextData under one key.
    template <class T>
    void BindText(BindKey key, const Rx::Observable<T>& source) {
        Bind(key, source);
        TextData(key, source);
    }

    // A list whose items each get a sub-context, and with it an item view. Binding empties it: fill it afterwards.
    template <class TItem>
    void BindItems(BindKey key, Rx::ReactiveCollection<std::shared_ptr<TItem>>& items) {
        BindCollection(key, items);
        CollectionToSubContextContract<TItem>(key);
    }

    template <class TKey, class TItem>
    void BindItems(BindKey key, Rx::ReactiveDictionary<TKey, std::shared_ptr<TItem>>& items) {
        BindDictionary(key, items);
        DictionaryToSubContextContract<TKey, TItem>(key);
    }

    template <class T>
    std::shared_ptr<Binds::ValueBind<T>> CreateBind(BindKey id, const Rx::Observable<T>& observable,
                                                    Rx::Observer<T> observer, RelationType relation) {
        return Keep<Binds::ValueBind<T>>(CellOf<Binds::ReactiveValue<T>>(id), observable, std::move(observer),
                                         relation);
    }

    template <class T>
    std::shared_ptr<Binds::CommandBind<T>> CreateCommandBind(BindKey id, const Rx::Observable<T>& observable,
                                                             Rx::Observer<T> observer, RelationType relation) {
        return Keep<Binds::CommandBind<T>>(CellOf<Binds::CommandCell<T>>(id), observable, std::move(observer),
                                           relation);
    }

    template <class TValue>
    std::shared_ptr<Binds::Collections::ICollectionBind> CreateCollectionBind(BindKey id,
                                                                              Rx::ReactiveCollection<TValue>& target,
                                                                              CollectionMargeOption marge) {
        using namespace Binds::Collections;
        return Keep<CollectionBind<TValue>>(CellOf<Binds::CollectionBindScope<TValue>>(id), target, marge);
    }

    template <class TKey, class TValue>
    std::shared_ptr<Binds::Collections::ICollectionBind> CreateDictionaryBind(
        BindKey id, Rx::ReactiveDictionary<TKey, TValue>& target, CollectionMargeOption marge) {
        using namespace Binds::Collections;
        return Keep<DictionaryBind<TKey, TValue>>(CellOf<DictionaryBindScope<TKey, TValue>>(id), target, marge);
    }

    template <class TSource, class TTarget>
    std::shared_ptr<Di::IDisposable> MakeCollectionContract(
        BindKey sourceId, BindKey targetId, std::shared_ptr<Binds::IConvertContract<TSource, TTarget>> contract) {
        using namespace Binds;
        if (std::is_same_v<TSource, TTarget>) RequireDistinct(SameCollections, sourceId, targetId);
        auto source = CellOf<CollectionBindScope<TSource>>(sourceId);
        return Keep<Binds::Collections::Contracts::CollectionContractBridge<TSource, TTarget>>(
            source, CellOf<CollectionBindScope<TTarget>>(targetId), targetId.Id(), std::move(contract));
    }

    template <class TKey, class TSource, class TTarget>
    std::shared_ptr<Di::IDisposable> MakeDictionaryContract(
        BindKey sourceId, BindKey targetId, std::shared_ptr<Binds::IConvertContract<TSource, TTarget>> contract) {
        using namespace Binds::Collections;
        if (std::is_same_v<TSource, TTarget>) RequireDistinct(SameDictionaries, sourceId, targetId);
        auto source = CellOf<DictionaryBindScope<TKey, TSource>>(sourceId);
        return Keep<Contracts::DictionaryContractBridge<TKey, TSource, TTarget>>(
            source, CellOf<DictionaryBindScope<TKey, TTarget>>(targetId), targetId.Id(), std::move(contract));
    }

    // This context's own cell of that type under the key.
    template <class TCell>
    bool TryGetBind(std::uint32_t key, std::shared_ptr<TCell>& bind) {
        return _binds.TryGetValue(key, bind);
    }

    // Keeps an object alive until the end of the frame in which this use of the context ends.
    void Retain(std::shared_ptr<void> object) { _retained.push_back(std::move(object)); }

    // The cells that only binders have asked for, as "key: cell type": a misspelt key, or a value of another type.
    std::vector<std::string> UnmatchedKeys() const;

private:
    friend BindContextExtensions;

    struct CellUse {
        const void* Cell;
        std::string Key;
        std::string_view Type;
    };

    static constexpr const char* SameCollections =
        "The passed collections(contractors) mustn't be same. SourceId: {0}, TargetID: {1}";
    static constexpr const char* SameDictionaries =
        "The passed dictionary(contractors) mustn't be same. SourceId: {0}, TargetID: {1}";

    static BindContextPtr DataContextFactory();
    static void Finalize(BindContext& bindCtx);
    static void RequireDistinct(const char* message, BindKey sourceId, BindKey targetId);

    void NoteUse(const void* cell, bool isNew, BindKey key, std::string_view type);
    void KeepAttached(std::shared_ptr<Utility::Objects::DisposableObject> bind);

    template <class F>
    Engine::Subscription Attach(BindKey, F& create) {
        return Engine::Subscription(create(*this));
    }

    template <class TCell>
    std::shared_ptr<TCell> CellOf(BindKey key) {
        std::shared_ptr<TCell> cell;
        const bool isNew = !TryGetBind(key.Id(), cell);
        if (isNew) _binds.Add(key.Id(), cell = std::make_shared<TCell>());
        NoteUse(cell.get(), isNew, key, Di::TypeOf<TCell>->Name);
        return cell;
    }

    template <class TBind, class... Args>
    std::shared_ptr<TBind> Keep(Args&&... arguments) {
        auto bind = std::make_shared<TBind>(std::forward<Args>(arguments)...);
        KeepAttached(bind);
        return bind;
    }

    TypedCollection<Di::IDisposable> _binds;
    const BindContext* _parent = nullptr;
    Rx::Subject<> _finalizeSubject;
    std::vector<std::shared_ptr<Utility::Objects::DisposableObject>> _attached;
    std::vector<std::shared_ptr<void>> _retained;
    std::vector<CellUse> _unmatched;
    int _viewSide = 0;
};

template <class F>
bool CollectingBinds::Attach(BindKey key, F& create) {
    if (key.IsBlank()) return false;
    _disposable.Add(Engine::Subscription(create(_context)));
    return true;
}

// Turns an item into a sub-context that the item has bound itself into.
template <class TContract>
class DataContextConverter final : public Binds::IConvertContract<std::shared_ptr<TContract>, BindContextPtr> {
public:
    explicit DataContextConverter(BindContext& mainBindContext) : _mainBindContext(&mainBindContext) {}

    BindContextPtr Create(const std::shared_ptr<TContract>& contract) override {
        BindContextPtr context = _mainBindContext->SubContext();
        // An item may take itself off its list in the middle of its own click handler.
        context->Retain(contract);
        contract->Bind(*context);
        return context;
    }

    void Destroy(const BindContextPtr& target) override { _mainBindContext->ReturnContext(target); }

private:
    Engine::Ref<BindContext> _mainBindContext;
};

}  // namespace GameCore::UserInterfaceFramework::DataBinding
