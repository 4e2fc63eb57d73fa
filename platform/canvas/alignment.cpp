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

}
