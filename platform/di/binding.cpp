/*
 * Turns the calls that describe a binding into records in the container's state. A source says how
 * an object comes about: made, given or fetched by a getter. An entry says under which contract a
 * source is found, so several entries can lead to one instance. Adding a source also adds the
 * entry for its own class, which some of the modifiers at the end then adjust.
 */
#include "platform/base/errors.h"
#include "platform/di/container_state.h"

namespace Di {

Detail::Source& Container::State::AddSource(Source source) {
    Source& added = Sources.emplace_back(std::move(source));
    // Sources and entries point at each other, so both collections must keep their elements in
    // place as they grow.
    added.ClassEntry = &AddEntry({.Contract = added.Type, .From = &added});
    return added;
}

Detail::Entry& Container::State::AddEntry(Entry entry) {
    if (Now == Stage::Released) throw Engine::ObjectDisposedError("The container is disposed.");
    Entry& added = Entries.emplace_back(std::move(entry));
    ByContract[added.Contract].push_back(&added);
    return added;
}

void Container::State::CopyBindingsOf(const State& parent) {
    for (const Source& source : parent.Sources) {
        if (!source.IsCopied) continue;
        Source& copy = Sources.emplace_back(source);
        copy.IsBusy = false;
        // A source with a maker starts without an instance, so the child makes its own; a bound
        // instance has no maker and stays shared.
        if (copy.Make) copy.Instance = nullptr;
        for (const Entry& entry : parent.Entries) {
            // An alias has no source and a hidden class has no contract, so neither is carried
            // over.
            if (entry.From != &source || !entry.Contract) continue;
            AddEntry({.Contract = entry.Contract, .Id = entry.Id, .Convert = entry.Convert, .From = &copy});
        }
    }
}

void Container::State::BindTickManager() {
    // Reached from a root's constructor and again from Build; the check keeps the first manager.
    if (!Ticks) Self.BindInstance(Ticks.emplace());
}

Detail::Source& Container::AddClass(TypeId type, Detail::Maker make) {
    return _state->AddSource({.Type = type, .Make = make});
}

Detail::Source& Container::AddMade(TypeId type, std::function<std::shared_ptr<void>(Container&)> make) {
    auto fromRequest = [make = std::move(make)](Detail::Request& request) { return make(request.Source()); };
    return _state->AddSource({.Type = type, .Make = std::move(fromRequest)});
}

Detail::Source& Container::AddInstance(TypeId type, void* instance, std::shared_ptr<void> share) {
    if (!instance) throw Engine::ArgumentNullError("Cannot bind a null " + std::string(type->Name) + ".", "instance");
    if (share) _state->Owned.push_back(std::move(share));
    return _state->AddSource({.Type = type, .Instance = instance});
}

Detail::Source& Container::AddGetter(TypeId type, std::function<void*(Container&)> get) {
    return _state->AddSource({.Type = type, .Get = std::move(get)});
}

void Container::AddAlias(TypeId contract, TypeId target, std::string targetId, Detail::Cast cast) {
    // Nothing is looked up here, so the target may be bound later.
    _state->AddEntry({.Contract = contract, .Convert = cast, .Target = target, .TargetId = std::move(targetId)});
}

void Container::AddGeneric(TypeId family, Lifetime lifetime) { _state->Generics[family] = lifetime; }

void Container::AddDecorator(TypeId contract, Decoration decorate) {
    _state->Decorators.emplace_back(contract, decorate);
}

namespace Detail {

void BindingBase::AddContract(TypeId contract, Cast cast) {
    // The cast is kept with the entry because a base class can lie at another address than the
    // object itself.
    _container._state->AddEntry({.Contract = contract, .Convert = cast, .From = &_source});
}

void BindingBase::HideClass() {
    std::erase(_container._state->ByContract[_source.Type], _source.ClassEntry);
    _source.ClassEntry->Contract = nullptr;
}

void BindingBase::SetId(std::string id) { _source.ClassEntry->Id = std::move(id); }
void BindingBase::SetAtOnce() { _source.IsAtOnce = true; }
void BindingBase::SetPerRequest() { _source.IsPerRequest = true; }
void BindingBase::SetOrder(int order) { _source.Order = order; }
void BindingBase::SetConsumer(TypeId consumer) { _source.Consumer = consumer; }
void BindingBase::SetCopiedIntoChildren() { _source.IsCopied = true; }

}  // namespace Detail
}  // namespace Di
