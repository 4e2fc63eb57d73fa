/*
 * Keeps the handler lists behind events, and the per-thread store of small blocks that handlers
 * are allocated from. A raise holds a second reference to the list, and Writable copies a list
 * that is shared before it changes, so a handler may add or remove handlers during a raise without
 * disturbing it. Blocks go through TakeSpareBlock and GiveSpareBlock, which fall back to the heap
 * for sizes that are not kept or once the thread's store has ended.
 */
#include "platform/base/event.h"

#include <algorithm>
#include <array>
#include <new>
#include <utility>

#include "platform/base/prefetch.h"

namespace Engine {
namespace {

class UndoOnDispose : public IDisposable {
public:
    explicit UndoOnDispose(Callback<> undo) : _undo(std::move(undo)) {}
    // The callback is emptied before it runs, so a second Dispose, even one from inside the undo,
    // calls an empty callback and does nothing.
    void Dispose() override { std::exchange(_undo, {})(); }

private:
    Callback<> _undo;
};

// Blocks of up to 320 bytes, in sizes of 16 bytes. A kept block holds the link to the next one of its size.
class SpareBlocks {
public:
    static constexpr std::size_t Step = 16, Sizes = 20, MostOfASize = 256;

    // Rounds up to whole steps: 40 bytes give class 3, a block of 48. Classes count from 1, so the
    // arrays are indexed with one less.
    static std::size_t SizeOf(std::size_t size) { return (size + Step - 1) / Step; }

    void* Take(std::size_t sizeClass) {
        Spares& spares = _spares[sizeClass - 1];
        if (!spares.first) return ::operator new(sizeClass* Step);
        Link* block = spares.first;
        spares.first = block->next;
        --spares.count;
        return block;
    }

    void Give(void* block, std::size_t sizeClass) noexcept {
        Spares& spares = _spares[sizeClass - 1];
        if (spares.count == MostOfASize) return ::operator delete(block);
        // The link is written into the freed block itself, so keeping it takes no further memory.
        spares.first = new (block) Link{spares.first};
        ++spares.count;
    }

    ~SpareBlocks() {
        // Set before the blocks are freed, so that anything this thread releases later goes
        // straight to the heap instead of into a destroyed store.
        ended = true;
        for (Spares& spares : _spares) {
            while (Link* block = spares.first) {
                spares.first = block->next;
                ::operator delete(block);
            }
        }
    }

    // What the blocks hold may outlive the thread's spares, as static objects do.
    static thread_local bool ended;

private:
    struct Link {
        Link* next;
    };
    struct Spares {
        Link* first = nullptr;
        std::size_t count = 0;
    };
    std::array<Spares, Sizes> _spares{};
};

thread_local bool SpareBlocks::ended = false;

// The address sanitizer sees each block come and go.
#ifdef __SANITIZE_ADDRESS__
constexpr bool KeepsBlocks = false;
#else
constexpr bool KeepsBlocks = true;
#endif

bool IsKeptSize(std::size_t sizeClass) { return KeepsBlocks && sizeClass > 0 && sizeClass <= SpareBlocks::Sizes; }

SpareBlocks* TheSpareBlocks() {
    if (SpareBlocks::ended) return nullptr;
    thread_local SpareBlocks blocks;
    return &blocks;
}

}

namespace Detail {

// A block of a kept size is always made whole, since another thread's blocks may take it in.
void* TakeSpareBlock(std::size_t size) {
    const std::size_t sizeClass = SpareBlocks::SizeOf(size);
    if (!IsKeptSize(sizeClass)) return ::operator new(size);
    SpareBlocks* blocks = TheSpareBlocks();
    return blocks ? blocks->Take(sizeClass) : ::operator new(sizeClass* SpareBlocks::Step);
}

// The size must be the one the block was taken with, as it alone decides the list that the block
// joins.
void GiveSpareBlock(void* block, std::size_t size) noexcept {
    const std::size_t sizeClass = SpareBlocks::SizeOf(size);
    SpareBlocks* blocks = IsKeptSize(sizeClass) ? TheSpareBlocks() : nullptr;
    if (blocks)
        blocks->Give(block, sizeClass);
    else
        ::operator delete(block);
}

}

Subscription::Subscription(Owner owner, std::function<void()> undo)
    : _target(std::make_shared<UndoOnDispose>(Callback<>(std::move(owner), std::move(undo)))) {}

Subscription EventBase::AddHandler(std::shared_ptr<Handler> handler, Owner owner, MethodKey method) {
    handler->owner = std::move(owner);
    handler->method = method;
    Handlers& handlers = Writable();
    // Disposing a subscription only clears its handler's owner; the entry itself leaves the list
    // here, at the next Add.
    std::erase_if(handlers, [](const auto& other) { return !other->owner.IsAlive(); });
    handlers.push_back(handler);
    return Subscription(std::move(handler));
}

void EventBase::RemoveHandler(const Owner& owner, MethodKey method) {
    if (!_handlers) return;
    // Searches from the back to find the latest Add. Writable is called only after a match, so a
    // miss copies nothing, and the index still fits the copy because it keeps the order.
    for (size_t index = _handlers->size(); index-- > 0;) {
        const Handler& handler = *(*_handlers)[index];
        if (handler.owner != owner || handler.method != method) continue;
        Handlers& handlers = Writable();
        handlers.erase(handlers.begin() + index);
        return;
    }
}

void EventBase::RemoveAll(const Owner& owner) {
    if (_handlers) std::erase_if(Writable(), [&](const auto& handler) { return handler->owner == owner; });
}

void EventBase::Clear() {
    // A raise still holds this list, so the event just lets go of it and the raise finishes on its
    // own reference.
    if (!_handlers || _handlers.use_count() > 1) return _handlers.reset();
    // The handlers go while the event has none, in case letting go of one adds or raises on it.
    const std::shared_ptr<Handlers> kept = std::move(_handlers);
    kept->clear();
    // If a handler was added meanwhile, the event already has a new list, which must stay.
    if (!_handlers) _handlers = kept;
}

bool EventBase::HasHandlers() const {
    return _handlers && std::ranges::any_of(*_handlers, [](const auto& handler) { return handler->owner.IsAlive(); });
}

void EventBase::AskAhead(int level) const {
    if (!_handlers) return;
    const Handlers& handlers = *_handlers;
    switch (level) {
        case 0: PrefetchLine(&handlers); break;
        case 1:
            if (!handlers.empty()) PrefetchBytes(handlers.data(), handlers.size() * sizeof(handlers.front()));
            break;
        case 2:
            for (const auto& handler : handlers) PrefetchLine(handler.get());
            break;
        default:
            for (const auto& handler : handlers) handler->owner.Prefetch();
            break;
    }
}

EventBase::Handlers& EventBase::Writable() {
    if (!_handlers) _handlers = std::make_shared<Handlers>();
    // Only the pointers are copied. Both lists share the handlers, so disposing one also silences
    // it in a raise under way.
    if (_handlers.use_count() > 1) _handlers = std::make_shared<Handlers>(*_handlers);
    return *_handlers;
}

}
