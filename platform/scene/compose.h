// How a world pose is composed from its parent's and its own local pose, for the transforms and for whatever works out
// the same poses apart from them: both have to give the same bits. Both are inlined wherever they are used, since
// world poses are composed more often than anything else is worked out.
#pragma once

#include "platform/base/maths.h"

namespace Engine::Compose {

// Trs, with the same bits as the maths library's own. A scale of one leaves the axes as they are, as multiplying by one
// would.
[[gnu::always_inline]] inline Matrix4 LocalMatrix(Vector3 position, Quaternion rotation, Vector3 scale) {
    const glm::mat3 axes = glm::mat3_cast(rotation);
    if (scale == Vector3(1))
        return {Vector4(axes[0], 0), Vector4(axes[1], 0), Vector4(axes[2], 0), Vector4(position, 1)};
    return {Vector4(axes[0] * scale.x, 0), Vector4(axes[1] * scale.y, 0), Vector4(axes[2] * scale.z, 0),
            Vector4(position, 1)};
}

// The product of two matrices, into one that is neither of them, so that nothing is copied on the way. Each column is
// worked out in four lanes at once, with the operations of the maths library's product in its order, so the same
// bits; the columns of `a` are read once, before anything is written.
[[gnu::always_inline]] inline void Product(const Matrix4& a, const Matrix4& b, Matrix4& product) {
    // Four floats, wherever a column lies.
    using Lanes = float __attribute__((vector_size(16), aligned(alignof(Vector4))));
    static_assert(sizeof(Vector4) == sizeof(Lanes));
    const Lanes* const from = reinterpret_cast<const Lanes*>(&a[0]);
    const Lanes a0 = from[0], a1 = from[1], a2 = from[2], a3 = from[3];
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i)
        *reinterpret_cast<Lanes*>(&product[i]) = a0 * b[i][0] + a1 * b[i][1] + a2 * b[i][2] + a3 * b[i][3];
}

}
