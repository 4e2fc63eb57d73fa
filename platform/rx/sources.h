// Streams made from the player loop and from events. To run a routine use Engine::Start, and to reach the main thread
// Engine::Loop::Post.
#pragma once

#include <cstdint>

#include "platform/rx/observable.h"

namespace Rx {

// Once a frame, after the components' updates, counting from 0.
Observable<std::int64_t> EveryUpdate();

// Emits 0 once, `seconds` of game time after subscribing, and completes.
Observable<std::int64_t> Timer(float seconds);

// Each subscriber adds a handler to the event, for as long as `holder`, the object that has the event, exists.
// `convert` makes one value of the event's arguments.
template <class... Args, class F, class T = std::invoke_result_t<F, Args...>>
Observable<T> FromEvent(Engine::Owner holder, Engine::Event<Args...>& event, F convert) {
    return Observable<T>::Create([holder, &event, convert](Observer<T> out) {
        if (!holder.IsAlive()) return Engine::Subscription();
        return event.Add(out.GetOwner(), [out, convert](Args... arguments) { out.OnNext(convert(arguments...)); });
    });
}

template <class Arg>
Observable<std::decay_t<Arg>> FromEvent(Engine::Owner holder, Engine::Event<Arg>& event) {
    return FromEvent(std::move(holder), event, [](Arg value) -> std::decay_t<Arg> { return value; });
}

inline Observable<Unit> FromEvent(Engine::Owner holder, Engine::Event<>& event) {
    return FromEvent(std::move(holder), event, [] { return Unit{}; });
}

}  // namespace Rx
