// Keeps the listeners of an observed kind on the entity itself, and calls them. `Observed::Position` and its like
// describe one kind each, from observed_kinds.inc.
#pragma once

#include <algorithm>
#include <bit>
#include <span>

#include "game/ecs/model/input/input_entity.h"
#include "platform/base/errors.h"
#include "platform/base/prefetch.h"
#include "platform/ecs/matcher.h"

namespace Observed {

#define OBSERVED_DESCRIPTION(Context, Kind, Stem, When, ...)                                              \
    struct Kind {                                                                                         \
        using Entity = Context##Entity;                                                                   \
        using Listener = I##Stem##Listener;                                                               \
        using Holder = Stem##ListenersComponent;                                                          \
        static constexpr int Index = Entity::Lookup::Kind;                                                \
        static constexpr int HolderIndex = Entity::Lookup::Stem##Listeners;                               \
        static constexpr Ecs::GroupEvent Trigger = Ecs::GroupEvent::When;                                 \
        static constexpr const char* MissingListener = #Kind " listener can't be null";                   \
        static void Call(Listener& listener, Entity& entity) { listener.On##Stem##Changed(__VA_ARGS__); } \
    };
GAME_OBSERVED_KINDS(OBSERVED_DESCRIPTION)
INPUT_OBSERVED_KINDS(OBSERVED_DESCRIPTION)
#undef OBSERVED_DESCRIPTION

template <class Kind>
class Listeners {
public:
    using Entity = typename Kind::Entity;
    using Listener = typename Kind::Listener;

    static void Add(Entity& entity, Listener* listener) {
        if (!listener) throw Engine::ArgumentNullError(Kind::MissingListener, "listener");
        if (entity.HasComponent(Kind::Index)) Kind::Call(*listener, entity);

        const int count = static_cast<int>(Slots(entity).size());
        Holder& next = entity.template CreateComponent<Holder>(Kind::HolderIndex);
        Array spare = std::move(next.Listeners);
        Array array = count > 0 ? HolderOf(entity).Listeners : nullptr;
        if (!array || static_cast<int>(array->size()) == count) {
            // The spare component's own array where it is large enough and nobody else holds it.
            Array grown = spare && spare.use_count() == 1 && static_cast<int>(spare->size()) > count
                              ? std::move(spare)
                              : std::make_shared<std::vector<Slot>>(std::bit_ceil(static_cast<unsigned>(count + 1)));
            const auto end = std::ranges::copy(Slots(entity), grown->begin()).out;
            std::fill(end, grown->end(), Slot{});
            array = std::move(grown);
        }
        (*array)[count] = {listener, ++_lastSerial};
        Store(entity, next, std::move(array), std::move(spare), count + 1);
    }

    static bool Remove(Entity& entity, Listener* listener) {
        const std::span<Slot> slots = Slots(entity);
        const auto found =
            std::ranges::find_if(slots, [&](const Slot& slot) { return slot.Listener.Get() == listener; });
        if (!listener || found == slots.end()) return false;

        *std::shift_left(found, slots.end(), 1) = {};
        if (slots.size() == 1) {
            entity.RemoveComponent(Kind::HolderIndex);
        } else {
            Holder& next = entity.template CreateComponent<Holder>(Kind::HolderIndex);
            Array spare = std::move(next.Listeners);
            Store(entity, next, HolderOf(entity).Listeners, std::move(spare), static_cast<int>(slots.size()) - 1);
        }
        return true;
    }

    static bool HasAnythingToTell(const Entity& entity) {
        const bool isFlag = Kind::Trigger == Ecs::GroupEvent::AddedOrRemoved;
        return entity.HasComponent(Kind::HolderIndex) && (isFlag || entity.HasComponent(Kind::Index));
    }

    // Calls each listener that was there at the start once, unless an earlier one has it removed. A listener may change
    // anything about the entity, so the next one is looked up afresh each time.
    static void Notify(Entity& entity) {
        const std::uint64_t last = _lastSerial;
        for (std::uint64_t called = 0; HasAnythingToTell(entity);) {
            const std::span<Slot> slots = Slots(entity);
            const auto next = std::ranges::upper_bound(slots, called, {}, &Slot::Serial);
            if (next == slots.end() || next->Serial > last) return;
            called = next->Serial;
            if (Listener* listener = next->Listener) Kind::Call(*listener, entity);
        }
    }

    // Asks for what `Notify` reads of each entity, one level at a time for all of them: the listeners component, its
    // array, the slots, and each listener with its owner's life. A batch's misses then overlap, instead of each waiting
    // on the one before it, entity after entity.
    static void Prefetch(std::span<Entity* const> entities) {
        for (const Entity* entity : entities) {
            if (entity->HasComponent(Kind::HolderIndex)) Engine::PrefetchLine(&HolderOf(*entity));
        }
        for (const Entity* entity : entities) {
            if (!entity->HasComponent(Kind::HolderIndex)) continue;
            if (const auto* array = HolderOf(*entity).Listeners.get()) Engine::PrefetchLine(array);
        }
        for (const Entity* entity : entities) {
            const std::span<Slot> slots = Slots(*entity);
            if (!slots.empty()) Engine::PrefetchBytes(slots.data(), slots.size_bytes());
        }
        for (const Entity* entity : entities) {
            for (const Slot& slot : Slots(*entity)) slot.Listener.Prefetch();
        }
    }

private:
    using Holder = typename Kind::Holder;
    using Slot = ListenerSlot<Listener>;
    using Array = ListenerArray<Listener>;

    static Holder& HolderOf(const Entity& entity) { return entity.template GetComponent<Holder>(Kind::HolderIndex); }

    static std::span<Slot> Slots(const Entity& entity) {
        if (!entity.HasComponent(Kind::HolderIndex)) return {};
        const Holder& holder = HolderOf(entity);
        return {holder.Listeners->data(), static_cast<std::size_t>(holder.ListenerCount)};
    }

    // The replaced component goes back to the pool with an array of its own, the one that `next` had where the two
    // would share one, so that a later first listener of some entity finds an array in it.
    static void Store(Entity& entity, Holder& next, Array array, Array spare, int count) {
        Holder* previous = entity.HasComponent(Kind::HolderIndex) ? &HolderOf(entity) : nullptr;
        next.Listeners = std::move(array);
        next.ListenerCount = count;
        entity.ReplaceComponent(Kind::HolderIndex, next);
        if (previous && previous != &next && previous->Listeners == next.Listeners)
            previous->Listeners = std::move(spare);
    }

    static inline std::uint64_t _lastSerial = 0;
};

}  // namespace Observed

#define OBSERVED_BODIES(Context, Kind, Stem, ...)                               \
    void Context##Entity::Add##Kind##Listener(I##Stem##Listener* listener) {    \
        Observed::Listeners<Observed::Kind>::Add(*this, listener);              \
    }                                                                           \
    bool Context##Entity::Remove##Kind##Listener(I##Stem##Listener* listener) { \
        return Observed::Listeners<Observed::Kind>::Remove(*this, listener);    \
    }
#define OBSERVED_ADD_IF_IMPLEMENTED(Context, Kind, Stem, ...) \
    if (auto* typed = Engine::As<I##Stem##Listener>(listener)) entity.Add##Kind##Listener(typed);
#define OBSERVED_REMOVE_IF_IMPLEMENTED(Context, Kind, Stem, ...) \
    if (auto* typed = Engine::As<I##Stem##Listener>(listener)) entity.Remove##Kind##Listener(typed);
