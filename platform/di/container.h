// Makes services, hands each its dependencies, drives their life cycle and owns them. Containers form a tree (project,
// room session, scene); what one lacks is looked up in its parents.
//
//     container.Bind<AdsManager>().As<IAdsManager, IInitializable, IDisposable>();
//     container.Bind<PreviewManager>().Only<IPreviewManager>();
//
// A class states its dependencies by its constructor (the longest public one), and they may be forward-declared:
//
//     T&, const T&, T       the one binding of T; an error when there is none
//     T*, Engine::Ref<T>    the same, or null
//     std::vector<T*>       every binding of T, in binding order, own ones before the parents'
//     Di::Container&        the container that is making the object
//
// After the constructor come `IInjectable::Inject` and then a public `PostConstruct()`, where the class has them. The
// latter is the place for a constructor's calls to virtual functions.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/di/construction.h"
#include "platform/di/installer.h"
#include "platform/di/life_cycle.h"
#include "platform/di/type_id.h"

namespace Di {

enum class Lifetime { Single, PerRequest };

namespace Detail {

struct Source;

using Cast = void* (*)(void*);

template <class From, class To>
void* Upcast(void* object) {
    static_assert(std::is_convertible_v<From*, To*>, "The service does not derive publicly from this contract");
    return static_cast<To*>(static_cast<From*>(object));
}

// The part of `Binding<T>` that is the same for every T.
class BindingBase {
public:
    BindingBase(Container& container, Source& source) : _container(container), _source(source) {}

protected:
    void AddContract(TypeId contract, Cast cast);
    void HideClass();
    void SetId(std::string id);
    void SetAtOnce();
    void SetPerRequest();
    void SetOrder(int order);
    void SetConsumer(TypeId consumer);
    void SetCopiedIntoChildren();

private:
    Container& _container;
    Source& _source;
};

}  // namespace Detail

// The rest of a binding's line. As it comes, the service is one instance, made on first request, found by its class.
template <class T>
class Binding : Detail::BindingBase {
public:
    using BindingBase::BindingBase;

    // Further contracts that lead to the same instance.
    template <class... Contracts>
    Binding& As() {
        (AddContract(TypeOf<Contracts>, &Detail::Upcast<T, Contracts>), ...);
        return *this;
    }

    // Like `As`, but the class itself can no longer be asked for.
    template <class... Contracts>
    Binding& Only() {
        HideClass();
        return As<Contracts...>();
    }

    // The class is found only together with this identifier; its contracts need none.
    Binding& WithId(std::string id) { return SetId(std::move(id)), *this; }

    // Made when the container starts.
    Binding& AtOnce() { return SetAtOnce(), *this; }

    // A new instance for every consumer, living as long as that consumer.
    Binding& PerRequest() { return SetPerRequest(), *this; }

    // Lower is initialised and ticked earlier, and disposed later. The default is 0.
    Binding& ExecutionOrder(int order) { return SetOrder(order), *this; }

    template <class Consumer>
    Binding& WhenInjectedInto() {
        return SetConsumer(TypeOf<Consumer>), *this;
    }

    // Every container made below this one gets the binding too, and with it an instance of its own.
    Binding& CopyIntoChildren() { return SetCopiedIntoChildren(), *this; }
};

// Makes products for a consumer that should not know their class. Bound by `Container::BindFactory`.
template <class Product, class... Args>
class Factory {
public:
    using Function = std::function<std::shared_ptr<Product>(Args...)>;

    explicit Factory(Function create) : _create(std::move(create)) {}

    std::shared_ptr<Product> Create(Args... arguments) const { return _create(std::forward<Args>(arguments)...); }

private:
    Function _create;
};

class Container : public std::enable_shared_from_this<Container> {
public:
    Container();
    explicit Container(const std::vector<Container*>& parents);
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;
    ~Container();

    std::shared_ptr<Container> CreateChild();

    // The first parent; null for a root.
    Container* Parent() const;

    template <class T>
    Binding<T> Bind() {
        return {*this, AddClass(TypeOf<T>, &Detail::Make<T>)};
    }

    // For a service that needs an argument which the container cannot choose.
    template <class T>
    Binding<T> BindMade(std::function<std::shared_ptr<T>(Container&)> make) {
        return {*this, AddMade(TypeOf<T>, std::move(make))};
    }

    // The object stays the caller's and has to outlive its consumers.
    template <class T>
    Binding<std::remove_const_t<T>> BindInstance(T& instance) {
        return {*this, AddInstance(TypeOf<T>, const_cast<std::remove_const_t<T>*>(&instance), nullptr)};
    }

    // The container shares the object until it lets go of its services.
    template <class T>
    Binding<T> BindShared(std::shared_ptr<T> instance) {
        T* object = instance.get();
        return {*this, AddInstance(TypeOf<T>, object, std::move(instance))};
    }

    // Runs `get(container)`, which returns a `T&`, on every request. The result is neither kept nor disposed.
    template <class T, class Getter>
    Binding<T> BindGetter(Getter get) {
        auto address = [get](Container& container) -> void* { return static_cast<T*>(&get(container)); };
        return {*this, AddGetter(TypeOf<T>, address)};
    }

    // A request for `Contract` yields whatever a request for `Target` does: all of it, decorated if it is.
    template <class Contract, class Target>
    void BindAlias(std::string targetId = {}) {
        AddAlias(TypeOf<Contract>, TypeOf<Target>, std::move(targetId), &Detail::Upcast<Target, Contract>);
    }

    // Serves `Generic<T>` for every T. The template says `using OpenGeneric = void;`, and its definition has to be
    // visible where a consumer is bound.
    template <template <class> class Generic>
    void BindGeneric(Lifetime lifetime) {
        AddGeneric(TypeOf<Detail::Family<Generic>>, lifetime);
    }

    // Binds a `Factory<Product, Args...>` that makes a new `Concrete` for each call.
    template <class Product, class Concrete, class... Args>
    void BindFactory() {
        BindShared(std::make_shared<Factory<Product, Args...>>(
            [this](Args... arguments) { return Instantiate<Concrete>(arguments...); }));
    }

    // Requests for `Contract` get a `Decorator` built around the bound service. Its other contracts reach it directly.
    template <class Contract, class Decorator>
    void Decorate() {
        AddDecorator(TypeOf<Contract>, [](Container& container, void* inner) -> std::shared_ptr<void> {
            return std::shared_ptr<Contract>(container.Instantiate<Decorator>(*static_cast<Contract*>(inner)));
        });
    }

    template <class TInstaller>
    void Install() {
        TInstaller().InstallBindings(*this);
    }

    template <class T>
    T& Resolve(std::string_view id = {}) {
        return *static_cast<T*>(ResolveOne(Detail::ContractOf<T>::Get(), id, true));
    }

    template <class T>
    T* TryResolve(std::string_view id = {}) {
        return static_cast<T*>(ResolveOne(Detail::ContractOf<T>::Get(), id, false));
    }

    template <class T>
    std::vector<T*> ResolveAll() {
        std::vector<T*> all;
        for (void* each : ResolveEvery(TypeOf<T>)) all.push_back(static_cast<T*>(each));
        return all;
    }

    // A new T that the caller owns; T needs no binding. Each argument goes to the first constructor parameter that it
    // fits, and the other parameters are resolved.
    template <class T, class... Args>
    std::shared_ptr<T> Instantiate(Args&&... arguments) {
        Detail::Request request(*this, TypeOf<T>);
        return std::static_pointer_cast<T>(Detail::Make<T>(request, arguments...));
    }

    // The life cycle covers this container's own bindings, never its parents'. `Start` is `Build`, then `Initialize`.
    void Start();

    // Gives the container a `TickManager` of its own, makes the at-once services, then `CreateLifeCycleServices`.
    void Build();
    void CreateLifeCycleServices();

    // By execution order, then binding order. After `Build`, ticks begin here too.
    void Initialize();

    // The two passes of `Dispose`, for an owner that has work to do between them. Each runs once, in the reverse of
    // the order of initialisation. The second one lets go of the services: at the frame's end, once no child needs
    // them.
    void DisposeServices();
    void LateDisposeServices();
    void Dispose();

    // For the end of the run: first every container below this one, the newest first.
    void DisposeWithDescendants();

    bool IsDisposed() const;

private:
    friend class Detail::BindingBase;
    friend class Detail::Request;

    struct State;

    using Decoration = std::shared_ptr<void> (*)(Container&, void*);

    Detail::Source& AddClass(TypeId type, Detail::Maker make);
    Detail::Source& AddMade(TypeId type, std::function<std::shared_ptr<void>(Container&)> make);
    Detail::Source& AddInstance(TypeId type, void* instance, std::shared_ptr<void> share);
    Detail::Source& AddGetter(TypeId type, std::function<void*(Container&)> get);
    void AddAlias(TypeId contract, TypeId target, std::string targetId, Detail::Cast cast);
    void AddGeneric(TypeId family, Lifetime lifetime);
    void AddDecorator(TypeId contract, Decoration decorate);

    void* ResolveOne(const Detail::Contract& contract, std::string_view id, bool required);
    std::vector<void*> ResolveEvery(TypeId contract);

    std::unique_ptr<State> _state;
};

}  // namespace Di
