#include "platform/base/event.h"

#include <algorithm>
#include <utility>

#include "platform/base/prefetch.h"

namespace Engine {
namespace {

class UndoOnDispose : public IDisposable {
public:
    explicit UndoOnDispose(Callback<> undo) : _undo(std::move(undo)) {}
    void Dispose() override { std::exchange(_undo, {})(); }

private:
    Callback<> _undo;
};

}

Subscription::Subscription(Owner owner, std::function<void()> undo)
    : _target(std::make_shared<UndoOnDispose>(Callback<>(std::move(owner), std::move(undo)))) {}

Subscription EventBase::AddHandler(std::shared_ptr<Handler> handler, Owner owner, MethodKey method) {
    handler->owner = std::move(owner);
    handler->method = method;
    Handlers& handlers = Writable();
    std::erase_if(handlers, [](const auto& other) { return !other->owner.IsAlive(); });
    handlers.push_back(handler);
    return Subscription(std::move(handler));
}

void EventBase::RemoveHandler(const Owner& owner, MethodKey method) {
    if (!_handlers) return;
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
    if (!_handlers || _handlers.use_count() > 1) return _handlers.reset();
    // The handlers go while the event has none, in case letting go of one adds or raises on it.
    const std::shared_ptr<Handlers> kept = std::move(_handlers);
    kept->clear();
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
    if (_handlers.use_count() > 1) _handlers = std::make_shared<Handlers>(*_handlers);
    return *_handlers;
}

}
