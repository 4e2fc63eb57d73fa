// How a world pose is composed from its parent's and its own local pose, for the transforms and for whatever works out
// the same poses apart from them: both have to give the same bits. Both are inlined wherever they are used, since
// world poses are composed more often than anything else is worked out.
#pragma once

#include <cstddef>
#include <cstring>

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

// The same, written straight into a matrix that is kept, a column at a time: built apart and then copied, its elements
// would be stored one by one and read back four at once before the stores had landed.
[[gnu::always_inline]] inline void WriteLocalMatrix(Vector3 position, Quaternion rotation, Vector3 scale,
                                                    Matrix4& into) {
    const glm::mat3 axes = glm::mat3_cast(rotation);
    if (scale == Vector3(1)) {
        into[0] = Vector4(axes[0], 0);
        into[1] = Vector4(axes[1], 0);
        into[2] = Vector4(axes[2], 0);
    } else {
        into[0] = Vector4(axes[0] * scale.x, 0);
        into[1] = Vector4(axes[1] * scale.y, 0);
        into[2] = Vector4(axes[2] * scale.z, 0);
    }
    into[3] = Vector4(position, 1);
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

// A matrix's columns held as four lanes each, for a product whose result is the next one's left side: carried in
// registers, a chain of products never waits to read back what the one before has stored.
struct Columns {
    using Lanes = float __attribute__((vector_size(16), aligned(alignof(Vector4))));
    static_assert(sizeof(Vector4) == sizeof(Lanes));

    Lanes c0, c1, c2, c3;

    [[gnu::always_inline]] static Columns Of(const Matrix4& matrix) {
        const Lanes* const from = reinterpret_cast<const Lanes*>(&matrix[0]);
        return {from[0], from[1], from[2], from[3]};
    }
    [[gnu::always_inline]] void WriteTo(Matrix4& matrix) const {
        Lanes* const to = reinterpret_cast<Lanes*>(&matrix[0]);
        to[0] = c0;
        to[1] = c1;
        to[2] = c2;
        to[3] = c3;
    }
    // As Product, with the same operations in the same order.
    [[gnu::always_inline]] Columns Times(const Matrix4& b) const {
        return {c0 * b[0][0] + c1 * b[0][1] + c2 * b[0][2] + c3 * b[0][3],
                c0 * b[1][0] + c1 * b[1][1] + c2 * b[1][2] + c3 * b[1][3],
                c0 * b[2][0] + c1 * b[2][1] + c2 * b[2][2] + c3 * b[2][3],
                c0 * b[3][0] + c1 * b[3][1] + c2 * b[3][2] + c3 * b[3][3]};
    }
};

// The product of two rotations, as the maths library's, worked out in four lanes at once with the same operations in
// the same order for each part: taking a product away is adding its negation, which gives the same bits.
[[gnu::always_inline]] inline Quaternion Turned(const Quaternion& p, const Quaternion& q) {
    using Lanes = Columns::Lanes;
    using Bits = unsigned __attribute__((vector_size(16)));
    static_assert(sizeof(Quaternion) == sizeof(Lanes) && offsetof(Quaternion, x) == 0 && offsetof(Quaternion, w) == 12);
    Lanes a, b;
    std::memcpy(&a, &p, sizeof a);
    std::memcpy(&b, &q, sizeof b);
    const auto negated = [](Lanes lanes, Bits which) {
        return reinterpret_cast<Lanes>(reinterpret_cast<Bits>(lanes) ^ which);
    };
    constexpr unsigned sign = 0x80000000u;
    // The lanes are x, y, z and w; each part sums its four products from the left.
    const Lanes first = __builtin_shufflevector(a, a, 3, 3, 3, 3) * b;
    const Lanes second = negated(__builtin_shufflevector(a, a, 0, 1, 2, 0), Bits{0, 0, 0, sign}) *
                         __builtin_shufflevector(b, b, 3, 3, 3, 0);
    const Lanes third = negated(__builtin_shufflevector(a, a, 1, 2, 0, 1), Bits{0, 0, 0, sign}) *
                        __builtin_shufflevector(b, b, 2, 0, 1, 1);
    const Lanes fourth = negated(__builtin_shufflevector(a, a, 2, 0, 1, 2), Bits{sign, sign, sign, sign}) *
                         __builtin_shufflevector(b, b, 1, 2, 0, 2);
    const Lanes turned = ((first + second) + third) + fourth;
    return Quaternion(turned[3], turned[0], turned[1], turned[2]);
}

}
