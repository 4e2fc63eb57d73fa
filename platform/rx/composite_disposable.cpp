#include "platform/rx/composite_disposable.h"

#include <utility>

namespace Rx {

void CompositeDisposable::Add(Engine::Subscription subscription) {
    if (_disposed) return subscription.Dispose();
    _members.push_back(std::move(subscription));
}

bool CompositeDisposable::Remove(const Engine::Subscription& subscription) {
    Engine::Subscription removed = subscription;
    if (std::erase(_members, removed) == 0) return false;
    removed.Dispose();
    return true;
}

void CompositeDisposable::Clear() {
    for (Engine::Subscription& member : std::exchange(_members, {})) member.Dispose();
}

void CompositeDisposable::Dispose() {
    _disposed = true;
    Clear();
}

}  // namespace Rx
