// Value and command cells, and the binds that connect one party to them. A value cell remembers what was last
// published under its key; a command cell only passes executions on.
#pragma once

#include <cstdint>
#include <memory>

#include "game/core/objects/disposable_object.h"
#include "platform/rx/composite_disposable.h"
#include "platform/rx/property.h"

namespace GameCore::UserInterfaceFramework::DataBinding::Binds {

enum class RelationType : std::uint8_t {
    OneWay,      // the party publishes into the cell
    TwoWay,      // both
    FromSource,  // the party receives from the cell
};

// Starts without a value and filters nothing: the same value twice notifies twice.
template <class T>
class ReactiveValue final : public Rx::ReadOnlyReactiveProperty<T>, public Di::IDisposable {
public:
    void OnNext(const T& value) { this->Stream().Force(value); }
    void OnError(std::exception_ptr error) { this->Stream().End(std::move(error)); }
    void OnCompleted() { this->Stream().End(nullptr); }
    void Dispose() override { OnCompleted(); }
};

template <class T>
class CommandCell final : public Rx::ReactiveCommand<T>, public Di::IDisposable {
public:
    void Dispose() override { Rx::ReactiveCommand<T>::Dispose(); }
};

// What both kinds of bind share: a direction, and the guard that drops the echo of a two-way connection.
class GuardedBind : public Utility::Objects::DisposableObject {
protected:
    enum class Flow { Idle, ToCell, ToObserver };

    // One value on its way through the bind.
    class Passage {
    public:
        // Throws when a value is already passing in the same direction.
        Passage(GuardedBind& bind, Flow flow, const char* recursionMessage);
        Passage(const Passage&) = delete;
        ~Passage();

        // False when the relation forbids the direction, or the value is the echo of one going the other way.
        explicit operator bool() const { return _bind != nullptr; }

    private:
        GuardedBind* _bind = nullptr;
    };

    explicit GuardedBind(RelationType relationType) : _relationType(relationType) {}

    void OnDispose() override { _relativeResources.Dispose(); }

    Rx::CompositeDisposable _relativeResources;

private:
    Flow _locked = Flow::Idle;
    RelationType _relationType;
};

template <class T>
class ValueBind final : public GuardedBind {
public:
    // The cell is heard first, so on a two-way bind a value already in the cell wins over the party's.
    ValueBind(std::shared_ptr<ReactiveValue<T>> context, const Rx::Observable<T>& observable, Rx::Observer<T> observer,
              RelationType relationType)
        : GuardedBind(relationType), _context(std::move(context)), _observer(std::move(observer)) {
        _relativeResources.Add(_context->Subscribe(Rx::Observer<T>(
            this, &ValueBind::OnContextChange, [this] { OnCompleted(); },
            [this](std::exception_ptr error) { OnError(std::move(error)); })));
        _relativeResources.Add(observable.Subscribe(this, &ValueBind::OnTargetChange));
    }

private:
    static constexpr const char* Recursion = "Properties was modified from observer call";

    void OnContextChange(const T& value) {
        if (!_observer) return;
        if (const Passage passage{*this, Flow::ToObserver, Recursion}) _observer.OnNext(value);
    }

    void OnTargetChange(const T& value) {
        if (const Passage passage{*this, Flow::ToCell, Recursion}) _context->OnNext(value);
    }

    void OnCompleted() {
        _observer.OnCompleted();
        Dispose();
    }

    void OnError(std::exception_ptr error) {
        _observer.OnError(std::move(error));
        Dispose();
    }

    std::shared_ptr<ReactiveValue<T>> _context;
    Rx::Observer<T> _observer;
};

template <class T>
class CommandBind final : public GuardedBind {
public:
    CommandBind(std::shared_ptr<CommandCell<T>> context, const Rx::Observable<T>& observable, Rx::Observer<T> observer,
                RelationType relationType)
        : GuardedBind(relationType), _context(std::move(context)), _observer(std::move(observer)) {
        if (_observer) _relativeResources.Add(_context->Subscribe(this, &CommandBind::OnContextChange));
        _relativeResources.Add(observable.Subscribe(this, &CommandBind::OnTargetChange));
    }

private:
    static constexpr const char* Recursion = "Signal was execute recycled";

    void OnContextChange(const T& value) {
        if (const Passage passage{*this, Flow::ToObserver, Recursion}) _observer.OnNext(value);
    }

    void OnTargetChange(const T& value) {
        if (const Passage passage{*this, Flow::ToCell, Recursion}) _context->Execute(value);
    }

    std::shared_ptr<CommandCell<T>> _context;
    Rx::Observer<T> _observer;
};

}  // namespace GameCore::UserInterfaceFramework::DataBinding::Binds
