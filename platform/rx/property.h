// Values that can be watched. A subscriber gets the current value inside Subscribe, then every change.
#pragma once

#include <concepts>
#include <optional>
#include <vector>

#include "platform/rx/subject.h"

namespace Rx {

// Makes a property that replays nothing until it is first set.
inline constexpr struct NoValueTag {
} NoValue;

namespace Detail {

template <class T>
bool IsSameValue(const T& a, const T& b) {
    if constexpr (std::floating_point<T>)
        return a == b || (a != a && b != b);
    else if constexpr (std::equality_comparable<T>)
        return a == b;
    else
        return false;
}

// Assigning a list always counts as a change.
template <class T>
bool IsSameValue(const std::vector<T>&, const std::vector<T>&) {
    return false;
}

template <class T>
struct Latest final : Broadcast<T> {
    Engine::Subscription Subscribe(Observer<T> observer) override {
        if (Value && !this->HasEnded()) observer.OnNext(T(*Value));
        return Broadcast<T>::Subscribe(std::move(observer));
    }

    // Subscribers get the argument, not the field, which one of them may set again.
    void Force(T value) {
        Value = value;
        this->Publish(value);
    }

    void Set(T value) {
        if (!Value || !IsSameValue(*Value, value)) Force(std::move(value));
    }

    std::optional<T> Value;
};

}  // namespace Detail

// What a holder hands out when others may read and watch a value but not set it.
template <class T>
class ReadOnlyReactiveProperty : public Detail::Publisher<T, Detail::Latest<T>> {
public:
    // The default of T while there is no value.
    const T& Value() const {
        static const T none{};
        return HasValue() ? *this->Stream().Value : none;
    }
    bool HasValue() const { return this->Stream().Value.has_value(); }

protected:
    ReadOnlyReactiveProperty() = default;
};

template <class T>
class ReactiveProperty : public ReadOnlyReactiveProperty<T> {
public:
    ReactiveProperty() : ReactiveProperty(T{}) {}
    explicit ReactiveProperty(T value) { SetValue(std::move(value)); }
    explicit ReactiveProperty(NoValueTag) {}

    // A value equal to the current one notifies nobody.
    void SetValue(T value) { this->Stream().Set(std::move(value)); }
    void SetValueAndForceNotify(T value) { this->Stream().Force(std::move(value)); }

    // Sets the property to every value received and disposes it on completion. It stays safe after the property has
    // gone.
    Observer<T> AsObserver(Engine::Owner owner) {
        const auto latest = std::static_pointer_cast<Detail::Latest<T>>(this->_source);
        return {std::move(owner), [latest](const T& value) { latest->Set(value); }, [latest] { latest->End(nullptr); }};
    }
};

}  // namespace Rx
