// What collection and dictionary cells share: a slot for each bound container, and the broadcast that replays one
// container's change into all the others, once.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "game/core/objects/disposable_object.h"
#include "platform/rx/composite_disposable.h"

namespace GameCore::UserInterfaceFramework::DataBinding::Binds {
namespace Collections {

// How a container that is bound to a key with content is reconciled with it.
enum class CollectionMargeOption {
    ReplaceCollection,  // the container takes the cell's content
    Merge,              // dictionaries only
    ReplaceScope,       // the cell, and everything bound to it, takes the container's content
};

class ICollectionBind : public Utility::Objects::DisposableObject {
public:
    virtual bool IsWriting() const = 0;
    virtual bool IsReading() const = 0;
    // Writing or reading. IsActive is taken: it says that the bind is not disposed.
    virtual bool IsBusy() const = 0;
    virtual int ActiveDepth() const = 0;
    virtual bool IsLastInitiator() const = 0;
    virtual bool IsLastInteractor() const = 0;
};

}  // namespace Collections

class BindScopeBase : public Utility::Objects::DisposableObject {
public:
    static constexpr int CollectionWriteDepthLimit = 99;

    // Takes the lowest free slot.
    int Register(Collections::ICollectionBind& bind);
    void Unregister(int collectionIdx);

    bool IsCollectionWriting(int idx) const { return GetCollectionWriteDepth(idx) > 0; }
    bool IsCollectionReading(int idx) const { return GetCollectionWriteDepth(idx) < 0; }
    bool IsCollectionIdle(int idx) const { return GetCollectionWriteDepth(idx) == 0; }
    int GetCollectionWriteDepth(int idx) const { return _slots[idx].Locker; }

    // The slots whose broadcasts ended last and started last; -1 before the first.
    int LastInitiatorCollectionIdx() const { return _lastInitiator; }
    int LastInteractorCollectionIdx() const { return _lastInteractor; }

protected:
    using Visit = std::function<void(Collections::ICollectionBind&)>;

    struct Texts {
        const char* DepthOverflow;
        const char* ReadOnlyChange;
    };
    static const Texts CollectionTexts;
    static const Texts DictionaryTexts;

    explicit BindScopeBase(const Texts& texts) : _texts(texts) {}

    // Visits the other slots in ring order, except those already being written further up the stack.
    void ExceptHandleWithOffset(int signalCollectionIdx, const Visit& visit);
    void OnDispose() override;

private:
    struct Slot {
        Collections::ICollectionBind* Bind = nullptr;
        int Locker = 0;  // above 0: broadcasting, that many levels deep; -1: being written by the scope
    };
    class SlotLock;

    void VisitOthers(int signalIdx, const Visit& visit);

    const Texts& _texts;
    std::vector<Slot> _slots = std::vector<Slot>(2);
    int _lastInitiator = -1;
    int _lastInteractor = -1;
};

namespace Collections {

// A bind's seat in its scope.
class ScopeBindBase : public ICollectionBind {
public:
    ~ScopeBindBase() override;

    bool IsWriting() const final { return _seats->IsCollectionWriting(_scopeIdx); }
    bool IsReading() const final { return _seats->IsCollectionReading(_scopeIdx); }
    bool IsBusy() const final { return !_seats->IsCollectionIdle(_scopeIdx); }
    int ActiveDepth() const final { return _seats->GetCollectionWriteDepth(_scopeIdx); }
    bool IsLastInitiator() const final { return _seats->LastInitiatorCollectionIdx() == _scopeIdx; }
    bool IsLastInteractor() const final { return _seats->LastInteractorCollectionIdx() == _scopeIdx; }

protected:
    explicit ScopeBindBase(std::shared_ptr<BindScopeBase> scope);

    void OnDispose() final;

    // Whether the event is the container reporting what the scope has just written into it.
    template <class TEvent>
    static bool TakeEcho(std::vector<TEvent>& expected, const TEvent& event) {
        if (expected.empty() || !(expected.back() == event)) return false;
        expected.pop_back();
        return true;
    }
    bool TakeResetEcho();

    std::shared_ptr<BindScopeBase> _seats;
    const int _scopeIdx;
    Rx::CompositeDisposable _relativeResources;
    int _resetting = 0;
};

}  // namespace Collections
}  // namespace GameCore::UserInterfaceFramework::DataBinding::Binds
