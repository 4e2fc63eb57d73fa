// The client's estimate of the server's time, from the answers to its time requests.
#pragma once

#include <deque>

namespace Online {

// All times are seconds.
class ServerClock {
public:
    void AddSample(double askedAt, double serverTime, double answeredAt);
    // Never less than an earlier answer.
    double ServerTimeAt(double localTime) const;
    double RoundTrip() const;
    bool IsSettled() const { return _samples.size() >= KeptSamples; }

private:
    static constexpr size_t KeptSamples = 8;

    struct Sample {
        double RoundTrip;
        double Offset;
    };

    Sample Quickest() const;

    std::deque<Sample> _samples;
    mutable double _latestAnswer = 0;
};

}
