#pragma once

#include <any>
#include <string>
#include <vector>

#include "platform/assets/data.h"
#include "platform/base/event.h"
#include "platform/scene/object.h"

namespace Engine {

struct ActionInfo;

// One call that content wired to an event.
struct WiredCall {
    // Without a value of its own, the action gets the event's argument.
    void Invoke(const std::any& eventArgument) const;

    Ref<Object> target;
    const ActionInfo* action = nullptr;
    std::any value;
};

// An event that is a stored field, so that content can wire calls to it; they run before the handlers added in code.
//
//     _onTrue: [{target: Glow, call: SetActive, value: true}, {target: Hum, call: AudioSource.Play}]
//
// A method can be called so once its .cpp file says REGISTER_ACTION(AudioSource, Play).
template <class... Args>
class WiredEvent : public Event<Args...> {
public:
    void Invoke(Args... args) const {
        for (const WiredCall& call : Calls) call.Invoke(FirstOf(args...));
        Event<Args...>::Invoke(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    std::vector<WiredCall> Calls;

private:
    static std::any FirstOf() { return {}; }
    template <class First>
    static std::any FirstOf(const First& first, const auto&...) {
        if constexpr (std::is_copy_constructible_v<First>)
            return first;
        else
            return {};
    }
};

}
