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

// The product of two matrices, into one that is neither of them, so that nothing is copied on the way.
[[gnu::always_inline]] inline void Product(const Matrix4& a, const Matrix4& b, Matrix4& product) {
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) product[i] = a[0] * b[i][0] + a[1] * b[i][1] + a[2] * b[i][2] + a[3] * b[i][3];
}

}
