/*
 * Reads insets from content: a list of four gives left, top, right and bottom, and anything else
 * is read as a pair, its first value for left and right, its second for top and bottom.
 */
#include "platform/canvas/alignment.h"

#include "platform/assets/registry.h"

namespace Engine {

void Insets::Load(const Data& data) {
    if (data.IsList() && data.Items().size() == 4) {
        const auto sides = Read<Vector4>(data);
        *this = {sides.x, sides.y, sides.z, sides.w};
        return;
    }
    const auto sides = Read<Vector2>(data);
    *this = {sides.x, sides.y, sides.x, sides.y};
}

void WholeInsets::Load(const Data& data) {
    if (data.IsList() && data.Items().size() == 4) {
        const auto [left, top, right, bottom] = Read<std::array<int, 4>>(data);
        *this = {left, top, right, bottom};
        return;
    }
    // [8, 4] gives 8, 4, 8, 4.
    const auto [sides, ends] = Read<std::array<int, 2>>(data);
    *this = {sides, ends, sides, ends};
}

}
