/*
 * Ends a group of subscriptions together, or at once those that arrive after the group was
 * disposed.
 */
#include "platform/rx/composite_disposable.h"

#include <utility>

namespace Rx {

void CompositeDisposable::Add(Engine::Subscription subscription) {
    if (_disposed) return subscription.Dispose();
    _members.push_back(std::move(subscription));
}

void CompositeDisposable::Clear() {
    // The list is emptied before the first member is disposed, so a member that calls back into
    // the group cannot disturb this loop.
    for (Engine::Subscription& member : std::exchange(_members, {})) member.Dispose();
}

void CompositeDisposable::Dispose() {
    // Set before Clear, so that whatever is added while the members are being disposed is disposed
    // too.
    _disposed = true;
    Clear();
}

}  // namespace Rx
