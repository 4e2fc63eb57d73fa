// Calls a class's constructor without being told its parameters: each one is filled by a placeholder that turns into
// whatever the parameter asks for. Part of container.h, which says what a parameter may be.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/di/life_cycle.h"
#include "platform/di/type_id.h"

namespace Di::Detail {

class Request;

using Maker = std::shared_ptr<void> (*)(Request&);

// What is asked for. `Family` and `MakeGeneric` are set for an instance of an open generic, so that a binding of the
// whole template can serve it.
struct Contract {
    TypeId Type = nullptr;
    TypeId Family = nullptr;
    Maker MakeGeneric = nullptr;
};

// The making of one object. Dependencies made for it alone are kept here and then live exactly as long as it does.
class Request {
public:
    Request(Container& container, TypeId consumer);
    Request(const Request&) = delete;
    ~Request();

    Container& Source() const { return _container; }

    void* One(const Contract& contract);
    void* Optional(const Contract& contract);
    std::vector<void*> All(TypeId contract);

    // Storage for an argument that had to be put together, such as a list.
    template <class T>
    T& Hold(T value) {
        T* held = new T(std::move(value));
        Keep(held, &Delete<T>);
        return *held;
    }

    template <class T>
    std::shared_ptr<void> Own(T* object) {
        if constexpr (requires { object->weak_from_this(); })
            return std::shared_ptr<T>(object, Deleter{&Delete<T>, std::move(_kept)});
        else
            return Own(object, &Delete<T>);
    }

private:
    using Destroy = void (*)(void*);

    struct Deleter {
        Destroy DestroyObject;
        std::vector<std::shared_ptr<void>> Dependencies;

        void operator()(void* object);
    };

    template <class T>
    static void Delete(void* object) {
        delete static_cast<T*>(object);
    }

    void Keep(void* value, Destroy destroy);
    std::shared_ptr<void> Own(void* object, Destroy destroy);

    Container& _container;
    TypeId _consumer;
    std::vector<std::shared_ptr<void>> _kept;
};

template <class T, class... Args>
std::shared_ptr<void> Make(Request& request, Args&... arguments);

template <class T>
struct ContractOf {
    static constexpr Contract Get() { return {TypeOf<T>}; }
};

// How a parameter of type T is served.
template <class T>
struct Dependency {
    static T& Get(Request& request) { return *static_cast<T*>(request.One(ContractOf<T>::Get())); }
};

template <class T>
struct Dependency<T*> {
    static T*& Get(Request& request) {
        return request.Hold(static_cast<T*>(request.Optional(ContractOf<std::remove_cv_t<T>>::Get())));
    }
};

template <class T>
struct Dependency<Engine::Ref<T>> {
    static Engine::Ref<T>& Get(Request& request) { return request.Hold(Engine::Ref<T>(Dependency<T*>::Get(request))); }
};

template <class T>
struct Dependency<std::vector<T*>> {
    static std::vector<T*>& Get(Request& request) {
        std::vector<T*> all;
        for (void* each : request.All(TypeOf<T>)) all.push_back(static_cast<T*>(each));
        return request.Hold(std::move(all));
    }
};

// Parameters that an explicit argument of another type may be converted to.
template <class T>
inline constexpr bool IsHandle = std::is_pointer_v<T> || std::is_same_v<T, std::string>;
template <class T>
inline constexpr bool IsHandle<std::shared_ptr<T>> = true;
template <class T>
inline constexpr bool IsHandle<Engine::Ref<T>> = true;

template <class T, class Arg>
inline constexpr bool RefersTo = std::is_convertible_v<std::remove_cv_t<Arg>*, T*>;

template <class T, class Arg>
constexpr bool ConvertsTo() {
    if constexpr (IsHandle<T>)
        return std::is_convertible_v<Arg&, T>;
    else
        return false;
}

// The caller's own arguments. Each goes to the first parameter that it fits.
template <class... Args>
struct Explicit {
    std::tuple<Args&...> Values;
    std::uint32_t Used = 0;

    template <class T, std::size_t I = 0>
    T* Take(Request& request) {
        if constexpr (I == sizeof...(Args)) {
            return nullptr;
        } else {
            using Arg = std::tuple_element_t<I, std::tuple<Args...>>;
            if constexpr (RefersTo<T, Arg> || ConvertsTo<T, Arg>()) {
                if (!(Used & (1u << I))) {
                    Used |= 1u << I;
                    if constexpr (RefersTo<T, Arg>)
                        return const_cast<std::remove_cv_t<Arg>*>(std::addressof(std::get<I>(Values)));
                    else
                        return &request.Hold(T(std::get<I>(Values)));
                }
            }
            return Take<T, I + 1>(request);
        }
    }
};

// Never turns into `Self`, which would pick the copy constructor.
template <class Self, class... Args>
struct Placeholder {
    Request& Making;
    Explicit<Args...>& Given;

    template <class T>
    requires(!std::is_same_v<std::remove_cv_t<T>, Self>) operator T&() const {
        using Plain = std::remove_cv_t<T>;
        if constexpr (sizeof...(Args) > 0) {
            if (Plain* given = Given.template Take<Plain>(Making)) return *given;
        }
        return Dependency<Plain>::Get(Making);
    }
};

inline constexpr int MaxParameters = 32;

template <class T, class P, std::size_t... I>
constexpr bool Accepts(std::index_sequence<I...>) {
    return requires(const P& placeholder) { new T{((void)I, placeholder)...}; };
}

// The parameter count of the longest constructor; -1 when the container can call none.
template <class T, class P, int N = MaxParameters>
constexpr int Arity() {
    if constexpr (std::is_aggregate_v<T>)
        return 0;
    else if constexpr (Accepts<T, P>(std::make_index_sequence<N>()))
        return N;
    else if constexpr (N == 0)
        return -1;
    else
        return Arity<T, P, N - 1>();
}

// Braces, because they resolve the dependencies from left to right.
template <class T, class P, std::size_t... I>
T* New([[maybe_unused]] const P& placeholder, std::index_sequence<I...>) {
    return new T{((void)I, placeholder)...};
}

[[noreturn]] void ThrowUnusedArgument(TypeId consumer);

template <class T, class... Args>
std::shared_ptr<void> Make(Request& request, Args&... arguments) {
    using P = Placeholder<T, Args...>;
    constexpr int arity = Arity<T, P>();
    static_assert(arity >= 0, "The class is abstract, or has no public constructor that the container can call");

    Explicit<Args...> given{{arguments...}};
    T* object = New<T>(P{request, given}, std::make_index_sequence<(arity < 0 ? 0 : arity)>());
    std::shared_ptr<void> owned = request.Own(object);
    if (given.Used != (1u << sizeof...(Args)) - 1) ThrowUnusedArgument(TypeOf<T>);
    if constexpr (std::is_convertible_v<T*, IInjectable*>) static_cast<IInjectable*>(object)->Inject(request.Source());
    if constexpr (requires { object->PostConstruct(); }) object->PostConstruct();
    return owned;
}

template <class T>
std::true_type IsOpenGeneric(typename T::OpenGeneric*);
template <class T>
std::false_type IsOpenGeneric(...);

template <template <class> class Generic, class Argument>
struct ContractOf<Generic<Argument>> {
    using T = Generic<Argument>;

    static constexpr Contract Get() {
        if constexpr (decltype(IsOpenGeneric<T>(nullptr))::value)
            return {TypeOf<T>, TypeOf<Family<Generic>>, &Make<T>};
        else
            return {TypeOf<T>};
    }
};

}  // namespace Di::Detail
