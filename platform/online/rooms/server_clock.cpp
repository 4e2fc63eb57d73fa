#include "platform/online/rooms/server_clock.h"

#include <algorithm>

namespace Online {

void ServerClock::AddSample(double askedAt, double serverTime, double answeredAt) {
    if (_samples.size() == KeptSamples) _samples.pop_front();
    _samples.push_back({answeredAt - askedAt, serverTime - (askedAt + answeredAt) / 2});
}

// A slow round trip waited somewhere on one leg only, so the quickest one says most about the offset.
ServerClock::Sample ServerClock::Quickest() const {
    return _samples.empty() ? Sample{} : *std::ranges::min_element(_samples, {}, &Sample::RoundTrip);
}

double ServerClock::ServerTimeAt(double localTime) const {
    if (!_samples.empty()) _latestAnswer = std::max(_latestAnswer, localTime + Quickest().Offset);
    return _latestAnswer;
}

double ServerClock::RoundTrip() const { return Quickest().RoundTrip; }

}
