/*
 * Builds time streams on the player loop; nothing is registered until someone subscribes, and each
 * subscriber has its own state.
 */
#include "platform/rx/sources.h"

#include "platform/base/loop.h"

namespace Rx {

Observable<std::int64_t> EveryUpdate() {
    return Observable<std::int64_t>::Create([](Observer<std::int64_t> out) {
        // The counter lives in the handler, so a late subscriber also starts from 0.
        return Engine::Loop::On(Engine::Phase::Routines, out.GetOwner(),
                                [out, frame = std::int64_t{0}]() mutable { out.OnNext(frame++); });
    });
}

Observable<std::int64_t> Timer(float seconds) {
    return Observable<std::int64_t>::Create([seconds](Observer<std::int64_t> out) {
        // The due time is fixed on subscribing, not when Timer is called: subscribing at 10 with
        // 2.5 seconds gives 12.5, and frames before that are held back.
        const auto isDue = [due = Engine::Time::Now() + seconds](std::int64_t) { return Engine::Time::Now() >= due; };
        const auto zero = [](std::int64_t) { return std::int64_t{0}; };
        // Where would let every later frame through as well; First completes after one and drops
        // the loop handler.
        return EveryUpdate().Where(isDue).Select(zero).First().Subscribe(std::move(out));
    });
}

}  // namespace Rx
