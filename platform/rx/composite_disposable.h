// A group of subscriptions that end together, in the order added. Dropping the group cancels nothing.
#pragma once

#include <memory>
#include <vector>

#include "platform/base/event.h"

namespace Rx {

class CompositeDisposable final : public Engine::IDisposable {
public:
    // After Dispose, whatever is added is disposed at once.
    void Add(Engine::Subscription subscription);
    void Add(std::shared_ptr<Engine::IDisposable> disposable) { Add(Engine::Subscription(std::move(disposable))); }

    // Disposes the members; the group stays usable.
    void Clear();
    void Dispose() override;

    int Count() const { return static_cast<int>(_members.size()); }
    bool IsDisposed() const { return _disposed; }

private:
    std::vector<Engine::Subscription> _members;
    bool _disposed = false;
};

}  // namespace Rx
