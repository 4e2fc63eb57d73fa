#pragma once

#include <cstdint>

#include "platform/base/enum_names.h"

namespace Engine {

// A byte for each channel. An alpha-only texture reads as black with that alpha.
enum class TextureFormat : uint8_t { Rgba8, Rgb8, Alpha8 };

enum class FilterMode : uint8_t { Point, Bilinear };
ENUM_NAMES(FilterMode, Point, Bilinear)

constexpr int BytesPerTexel(TextureFormat format) {
    return format == TextureFormat::Rgba8 ? 4 : format == TextureFormat::Rgb8 ? 3 : 1;
}

}
