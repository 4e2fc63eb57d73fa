#pragma once

#include <cstdint>
#include <string_view>

namespace Engine {

class Data;

// The number that content/index.yaml gives a layer's name; -1 for an unknown name.
int LayerByName(std::string_view name);

// A layer in content, by name or number.
int ReadLayer(const Data& data);

// A set of layers. In content it is a list of layers, or the bits as a number.
struct LayerMask {
    uint32_t bits = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t layerBits) : bits(layerBits) {}
    static constexpr LayerMask All() { return ~0u; }
    static constexpr LayerMask Of(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

    constexpr operator uint32_t() const { return bits; }
    constexpr bool Contains(int layer) const { return (bits & Of(layer)) != 0; }
    void Load(const Data& data);
};

}
