// How a pool gives back the idle instances that have not been needed for a while. Values out of range are clamped.
#pragma once

#include <algorithm>
#include <limits>

namespace Utility::Pooling::AutoTrimming {

class AutoTrimOption {
public:
    // Enabled settings in one expression.
    static AutoTrimOption After(float trimDelay, int minSize, float trimRatio = 0) {
        AutoTrimOption option;
        option.SetTrimDelay(trimDelay);
        option.SetMinSize(minSize);
        option.SetTrimRatio(trimRatio);
        option.Enabled = true;
        return option;
    }

    // Unscaled seconds from the last return, or the last trim, to the next trim.
    float TrimDelay() const { return _trimDelay; }
    void SetTrimDelay(float seconds) { _trimDelay = std::clamp(seconds, 0.0f, std::numeric_limits<float>::max()); }
    // The share of the idle instances that a trim keeps: 0 goes straight down to the minimum.
    float TrimRatio() const { return _trimRatio; }
    void SetTrimRatio(float ratio) { _trimRatio = std::clamp(ratio, 0.0f, 1.0f); }
    int MinSize() const { return _minSize; }
    void SetMinSize(int size) { _minSize = std::max(size, 0); }

    bool CallOnBeforeRent = false;
    bool Enabled = false;

private:
    float _trimDelay = 0;
    float _trimRatio = 0;
    int _minSize = 0;
};

}
