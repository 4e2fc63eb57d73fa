/*
 * Makes a token on the first request for permission, announces it a frame later, and from then on
 * polls the backend with it, raising an event for each message.
 */
#include "platform/online/phone/push_messaging.h"

#include "platform/base/digest.h"
#include "platform/base/loop.h"

namespace Online {

void PushMessaging::CheckDependencies(Engine::Callback<DependencyStatus> answered) {
    Engine::Loop::Post(this, [this, answered] { answered(Dependencies); });
}

void PushMessaging::RequestPermission() {
    // The token also marks that Receive is running; a second loop would double the polls.
    if (!_token.empty()) return;
    _token = Engine::ToHex(Engine::RandomBytes(16));
    Engine::Start(this, Receive());
}

Engine::Routine PushMessaging::Receive() {
    co_await Engine::NextFrame();
    TokenReceived(_token);
    for (;;) {
        co_await Engine::UnscaledSeconds(PollSeconds);
        // An answer slower than the interval makes the loop skip a turn, so requests never
        // overlap.
        if (_backend.HoldsLogin() && !_polling) Poll();
    }
}

// A push service fails in silence; the next poll tries again.
void PushMessaging::Poll() {
    const auto deliver = [this](const std::vector<PushMessage>& messages) {
        _polling = false;
        for (const PushMessage& message : messages) MessageReceived(message);
    };
    _polling = true;
    _backend.TakePushMessages(_token, {this, deliver}, {this, [this](BackendError) { _polling = false; }});
}

}  // namespace Online
