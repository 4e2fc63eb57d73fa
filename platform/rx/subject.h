// Streams that their holder publishes into. Nothing is stored: a later subscriber does not see earlier values.
#pragma once

#include <vector>

#include "platform/rx/observable.h"

namespace Rx {
namespace Detail {

// The subscribers of one stream. One that joins during a delivery misses that value; one that leaves gets no more.
template <class T>
class Broadcast : public Source<T>, public std::enable_shared_from_this<Broadcast<T>> {
public:
    ~Broadcast() override {
        for (const auto& slot : _slots) slot->Left = true;
        Sweep();
    }

    Engine::Subscription Subscribe(Observer<T> observer) override {
        if (_ended) {
            TellEnd(observer);
            return {};
        }
        Sweep();
        return Engine::Subscription(_slots.emplace_back(std::make_shared<Slot>(std::move(observer), *this)));
    }

    void Publish(const T& value) {
        const Delivery delivery(*this);
        for (std::size_t i = 0, count = _slots.size(); i < count; ++i) {
            if (!_slots[i]->Left) _slots[i]->Receiver.OnNext(value);
        }
    }

    void End(std::exception_ptr error) {
        if (std::exchange(_ended, true)) return;
        _error = std::move(error);
        const Delivery delivery(*this);
        for (const auto& slot : _slots) {
            if (!std::exchange(slot->Left, true)) TellEnd(slot->Receiver);
        }
    }

    bool HasEnded() const { return _ended; }

    bool HasObservers() const {
        for (const auto& slot : _slots) {
            if (slot->IsListening()) return true;
        }
        return false;
    }

private:
    struct Slot final : Engine::IDisposable {
        Slot(Observer<T> receiver, Broadcast& stream) : Receiver(std::move(receiver)), Stream(stream) {}

        bool IsListening() const { return !Left && Receiver; }
        void Dispose() override {
            if (!std::exchange(Left, true)) Stream.Sweep();
        }

        Observer<T> Receiver;
        Broadcast& Stream;  // exists for as long as Left is false
        bool Left = false;
    };

    // Keeps the list in place, and alive, while subscribers run: they may destroy the stream's holder.
    struct Delivery {
        explicit Delivery(Broadcast& stream) : Stream(stream.shared_from_this()) { ++Stream->_depth; }
        ~Delivery() {
            --Stream->_depth;
            Stream->Sweep();
        }
        std::shared_ptr<Broadcast> Stream;
    };

    // What the handlers captured is let go last, because its destructors may come back here.
    void Sweep() {
        if (_depth > 0) return;
        std::vector<Observer<T>> gone;
        std::erase_if(_slots, [&gone](const auto& slot) {
            if (slot->IsListening()) return false;
            slot->Left = true;
            gone.push_back(std::exchange(slot->Receiver, {}));
            return true;
        });
    }

    void TellEnd(const Observer<T>& observer) const { _error ? observer.OnError(_error) : observer.OnCompleted(); }

    std::vector<std::shared_ptr<Slot>> _slots;
    std::exception_ptr _error;
    int _depth = 0;
    bool _ended = false;
};

// The holder's side of a stream: not copyable, so that there is one place that publishes.
template <class T, class State = Broadcast<T>>
class Publisher : public Observable<T> {
public:
    Publisher() : Observable<T>(std::make_shared<State>()) {}
    Publisher(const Publisher&) = delete;
    Publisher& operator=(const Publisher&) = delete;

    bool HasObservers() const { return Stream().HasObservers(); }
    bool IsDisposed() const { return Stream().HasEnded(); }
    // Completes the subscribers; nothing is delivered afterwards.
    void Dispose() { Stream().End(nullptr); }

protected:
    State& Stream() const { return static_cast<State&>(*this->_source); }
};

}  // namespace Detail

template <class T = Unit>
class Subject : public Detail::Publisher<T> {
public:
    void OnNext(const T& value) { this->Stream().Publish(value); }
    void OnNext() requires std::is_same_v<T, Unit> { OnNext(Unit{}); }
    void OnCompleted() { this->Stream().End(nullptr); }
    void OnError(std::exception_ptr error) { this->Stream().End(std::move(error)); }
};

// A subject under the name that suits a click or an order. It may be executed again from inside a subscriber.
template <class T = Unit>
class ReactiveCommand : public Detail::Publisher<T> {
public:
    void Execute(const T& value) { this->Stream().Publish(value); }
    void Execute() requires std::is_same_v<T, Unit> { Execute(Unit{}); }

    // Executes the command with every value received. It stays safe after the command has gone.
    Observer<T> AsObserver(Engine::Owner owner) {
        return {std::move(owner),
                [stream = this->Stream().shared_from_this()](const T& value) { stream->Publish(value); }};
    }
};

}  // namespace Rx
