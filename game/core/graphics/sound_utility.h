// Converts between decibels and linear volume.
#pragma once

#include <cmath>

#include "platform/base/maths.h"

namespace Utility {

// Volume is an amplitude ratio, so 20 dB is a factor of ten: -80 dB gives 0.0001, 0 dB gives 1 and
// 20 dB gives 10.
struct SoundUtility {
    static constexpr float DecibelMax = 20;
    static constexpr float DecibelMin = -80;
    static constexpr float VolumeMax = 10;
    static constexpr float VolumeMin = 0.0001f;
    static constexpr float VolumeMax01 = 1;
    static constexpr float VolumeMin01 = 0.0001f;

    static float DecibelToVolume(float decibel) { return std::pow(10.0f, decibel * 0.05f); }
    static float DecibelToVolumeClamped(float decibel) {
        return DecibelToVolume(Engine::Clamp(decibel, DecibelMin, DecibelMax));
    }

    // Silence gives minus infinity.
    static float VolumeToDecibel(float volume) { return 20 * std::log10(volume); }
    // The lower bound keeps zero away from the logarithm, so silence gives about -80 dB instead.
    static float VolumeToDecibelClamped(float volume) {
        return VolumeToDecibel(Engine::Clamp(volume, VolumeMin, VolumeMax));
    }
};

}
