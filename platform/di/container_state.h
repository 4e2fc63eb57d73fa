// What a container consists of. Private to this folder.
#pragma once

#include <deque>
#include <optional>
#include <unordered_map>

#include "platform/di/container.h"
#include "platform/di/tick_manager.h"

namespace Di::Detail {

struct Entry;

// Where the objects of one binding line come from: exactly one of `Make`, `Get` and a given `Instance`.
struct Source {
    TypeId Type = nullptr;
    std::function<std::shared_ptr<void>(Request&)> Make;
    std::function<void*(Container&)> Get;
    void* Instance = nullptr;

    Entry* ClassEntry = nullptr;
    TypeId Consumer = nullptr;
    int Order = 0;
    bool IsPerRequest = false;
    bool IsAtOnce = false;
    bool IsCopied = false;
    bool IsBusy = false;
};

// One way to a service: from a contract to a source, or, for an alias, to another contract.
struct Entry {
    TypeId Contract = nullptr;  // Null once hidden.
    std::string Id;
    Cast Convert = nullptr;
    Source* From = nullptr;
    TypeId Target = nullptr;
    std::string TargetId;
    bool IsBusy = false;

    // The decorator that was built around each object reached this way.
    std::vector<std::pair<void*, void*>> Decorated;
};

// One request on its way through the containers.
struct Query {
    Contract Wanted;
    std::string_view Id;
    TypeId Consumer = nullptr;

    // Who takes the objects made for this request alone; without one, their container keeps them.
    std::vector<std::shared_ptr<void>>* Keeper = nullptr;
};

struct Found {
    void* Object;
    int Order;
};

}  // namespace Di::Detail

namespace Di {

struct Container::State {
    using Entry = Detail::Entry;
    using Found = Detail::Found;
    using Query = Detail::Query;
    using Source = Detail::Source;

    enum class Stage { Open, Initialized, ServicesDisposed, Disposed, Released };

    explicit State(Container& self) : Self(self) {}

    Source& AddSource(Source source);
    Entry& AddEntry(Entry entry);
    void CopyBindingsOf(const State& parent);
    void BindTickManager();

    void* FindOne(const Query& query, bool required);
    void FindAll(const Query& query, std::vector<Found>& found);
    void FindNearest(const Query& query, std::vector<Found>& found);
    std::vector<Entry*> OwnEntries(const Query& query);
    void BindGenericInstance(const Detail::Contract& wanted);
    void Follow(Entry& entry, const Query& query, std::vector<Found>& found);
    void* Provide(Source& source, const Query& query);
    void* Decorate(Entry& entry, void* object);

    template <class Contract>
    std::vector<Found> OwnServices();

    void ReleaseWhenChildless();
    void Release();

    Container& Self;

    // This container, then its parents, then theirs; each once.
    std::vector<State*> Lineage;
    std::vector<std::shared_ptr<Container>> SharedAncestors;
    std::vector<State*> Descendants;  // Those that still have their services, oldest first.

    std::deque<Source> Sources;
    std::deque<Entry> Entries;
    std::unordered_map<TypeId, std::vector<Entry*>> ByContract;
    std::unordered_map<TypeId, Lifetime> Generics;
    std::vector<std::pair<TypeId, Decoration>> Decorators;

    std::vector<std::shared_ptr<void>> Owned;  // Oldest first.
    std::optional<TickManager> Ticks;
    bool IsBuilt = false;
    bool IsReleaseDue = false;
    bool HasLifeCycleServices = false;
    Stage Now = Stage::Open;

    std::vector<Found> Initializables;
    std::vector<Found> Disposables;
    std::vector<Found> LateDisposables;
};

}  // namespace Di
