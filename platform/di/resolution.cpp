/*
 * Turns a request for a contract into objects. A query walks the lineage, each container picks its
 * own matching entries, and an entry leads to a source or, for an alias, into another search; the
 * result is then converted and decorated. Making an object opens a `Request`, through which its
 * dependencies re-enter the same search, so they are built by recursion. The busy flags and the
 * thread's list of types under construction span that recursion, and turn a cycle into an error
 * that shows the path.
 */
#include <algorithm>

#include "platform/base/errors.h"
#include "platform/di/container_state.h"

namespace Di {
namespace {

// The objects being made right now, outermost first. Errors name them.
thread_local std::vector<TypeId> underConstruction;

// With A being made, which needs B, which needs an unbound C, the message reads "No binding for C:
// A -> B -> C".
[[noreturn]] void FailResolution(std::string_view problem, TypeId type) {
    std::string message = std::string(problem) + " " + std::string(type->Name);
    if (!underConstruction.empty()) {
        message += ": ";
        for (TypeId consumer : underConstruction) message.append(consumer->Name).append(" -> ");
        message += type->Name;
    }
    throw Engine::InvalidOperationError(message);
}

// Marks a binding as being followed, so that coming back to it is seen.
class CycleGuard {
public:
    CycleGuard(bool& isBusy, TypeId type) : _isBusy(isBusy) {
        // Throwing here skips this guard's destructor, so the flag stays set until the outer guard
        // that set it unwinds.
        if (isBusy) FailResolution("Circular dependency on", type);
        isBusy = true;
    }

    ~CycleGuard() { _isBusy = false; }

private:
    bool& _isBusy;
};

bool IsForOneConsumer(const Detail::Entry* entry) { return entry->From && entry->From->Consumer; }

}  // namespace

void* Container::State::FindOne(const Query& query, bool required) {
    std::vector<Found> found;
    FindNearest(query, found);
    if (found.size() > 1) FailResolution("More than one binding for", query.Wanted.Type);
    if (!found.empty()) return found.front().Object;
    if (required) FailResolution("No binding for", query.Wanted.Type);
    return nullptr;
}

// The nearest container that has the contract answers, and there a binding meant for this consumer hides the general
// ones.
void Container::State::FindNearest(const Query& query, std::vector<Found>& found) {
    for (State* state : Lineage) {
        std::vector<Entry*> entries = state->OwnEntries(query);
        if (std::ranges::any_of(entries, IsForOneConsumer)) std::erase_if(entries, std::not_fn(IsForOneConsumer));
        for (Entry* entry : entries) state->Follow(*entry, query, found);
        // Tests the results, not the entries: an alias whose target is bound nowhere adds nothing,
        // and the search goes on to the next container. The caller has to pass an empty list.
        if (!found.empty()) return;
    }
}

void Container::State::FindAll(const Query& query, std::vector<Found>& found) {
    for (State* state : Lineage) {
        for (Entry* entry : state->OwnEntries(query)) state->Follow(*entry, query, found);
    }
}

std::vector<Detail::Entry*> Container::State::OwnEntries(const Query& query) {
    if (Now == Stage::Released) throw Engine::ObjectDisposedError("The container is disposed.");
    if (query.Wanted.Family) BindGenericInstance(query.Wanted);

    // A list of its own rather than a reference into the table, since following an entry can bind
    // further generics while the caller still iterates.
    std::vector<Entry*> entries;
    const auto bound = ByContract.find(query.Wanted.Type);
    if (bound == ByContract.end()) return entries;
    for (Entry* entry : bound->second) {
        if (entry->Id != query.Id) continue;
        if (!IsForOneConsumer(entry) || entry->From->Consumer == query.Consumer) entries.push_back(entry);
    }
    return entries;
}

// The first request for one instance of an open generic gives that instance an ordinary binding.
void Container::State::BindGenericInstance(const Detail::Contract& wanted) {
    const auto generic = Generics.find(wanted.Family);
    if (generic == Generics.end() || ByContract.contains(wanted.Type)) return;
    AddSource(
        {.Type = wanted.Type, .Make = wanted.MakeGeneric, .IsPerRequest = generic->second == Lifetime::PerRequest});
}

void Container::State::Follow(Entry& entry, const Query& query, std::vector<Found>& found) {
    // Earlier entries' results may already be in the list; only those from here on get this
    // entry's conversion and decorators.
    const std::size_t first = found.size();
    if (entry.From) {
        found.push_back({Provide(*entry.From, query), entry.From->Order});
    } else {
        const CycleGuard guard(entry.IsBusy, entry.Contract);
        // Kept apart from `found`, whose earlier results would make `FindNearest` stop too soon.
        // The search starts at the container that holds the alias, so a child's own binding of the
        // target has no effect on it.
        std::vector<Found> targets;
        FindNearest({{entry.Target}, entry.TargetId, query.Consumer, query.Keeper}, targets);
        found.insert(found.end(), targets.begin(), targets.end());
    }
    for (std::size_t i = first; i < found.size(); ++i) {
        found[i].Object = Decorate(entry, entry.Convert ? entry.Convert(found[i].Object) : found[i].Object);
    }
}

void* Container::State::Provide(Source& source, const Query& query) {
    if (source.Instance) return source.Instance;
    const CycleGuard guard(source.IsBusy, source.Type);
    if (source.Get) return source.Get(Self);

    // Dependencies are looked up from the container that holds the binding, even when a child
    // asked.
    Detail::Request request(Self, source.Type);
    std::shared_ptr<void> made = source.Make(request);
    void* object = made.get();
    // Set only once `Make` has returned, so after an error the next request tries again. A
    // per-request object goes to the keeper, which is the list of the object that asked for it; a
    // direct request has no keeper, and the container holds the object.
    if (!source.IsPerRequest) source.Instance = object;
    (source.IsPerRequest && query.Keeper ? *query.Keeper : Owned).push_back(std::move(made));
    return object;
}

void* Container::State::Decorate(Entry& entry, void* object) {
    for (const auto& [inner, outer] : entry.Decorated) {
        if (inner == object) return outer;
    }
    void* outer = object;
    // Each matching decorator wraps the previous result: with D1 listed before D2, the caller gets
    // D2 around D1 around the object.
    for (const auto& [contract, decorate] : Decorators) {
        if (contract != entry.Contract) continue;
        std::shared_ptr<void> decorator = decorate(Self, outer);
        outer = decorator.get();
        Owned.push_back(std::move(decorator));
    }
    if (outer != object) entry.Decorated.emplace_back(object, outer);
    return outer;
}

void* Container::ResolveOne(const Detail::Contract& contract, std::string_view id, bool required) {
    // Without a consumer in the query, bindings meant for one consumer do not match.
    return _state->FindOne({contract, id}, required);
}

std::vector<void*> Container::ResolveEvery(TypeId contract) {
    std::vector<Detail::Found> found;
    _state->FindAll({{contract}}, found);
    std::vector<void*> objects;
    for (const Detail::Found& each : found) objects.push_back(each.Object);
    return objects;
}

namespace Detail {

Request::Request(Container& container, TypeId consumer) : _container(container), _consumer(consumer) {
    underConstruction.push_back(consumer);
}

Request::~Request() { underConstruction.pop_back(); }

void* Request::One(const Contract& contract) {
    return _container._state->FindOne({contract, {}, _consumer, &_kept}, true);
}

void* Request::Optional(const Contract& contract) {
    return _container._state->FindOne({contract, {}, _consumer, &_kept}, false);
}

std::vector<void*> Request::All(TypeId contract) {
    std::vector<Found> found;
    _container._state->FindAll({{contract}, {}, _consumer, &_kept}, found);
    std::vector<void*> objects;
    for (const Found& each : found) objects.push_back(each.Object);
    return objects;
}

void Request::Keep(void* value, Destroy destroy) { _kept.emplace_back(value, destroy); }

std::shared_ptr<void> Request::Own(void* object, Destroy destroy) {
    // The kept dependencies move into the deleter, so they live at least as long as the object
    // that uses them.
    return {object, Deleter{destroy, std::move(_kept)}};
}

// A deleter lasts as long as the last weak pointer does; the dependencies should not.
void Request::Deleter::operator()(void* object) {
    // The object goes first, as its destructor may still use its dependencies; those then go
    // newest first, an order that clearing the vector would not promise.
    DestroyObject(object);
    while (!Dependencies.empty()) Dependencies.pop_back();
}

void ThrowUnusedArgument(TypeId consumer) {
    throw Engine::ArgumentError("An argument fits no constructor parameter of " + std::string(consumer->Name) + ".",
                                "arguments");
}

}  // namespace Detail
}  // namespace Di
