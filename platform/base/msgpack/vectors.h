// The wire forms of vectors and rotations: an array of their components as floats.
#pragma once

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <initializer_list>

#include "platform/base/msgpack/reader.h"
#include "platform/base/msgpack/writer.h"

namespace MessagePack {

// The order of the list is the order on the wire. ReadComponents matches by position, so a
// formatter must list its components alike in both directions.
void WriteComponents(Writer& writer, std::initializer_list<float> components);
// Components that are missing keep their value; surplus ones are skipped.
void ReadComponents(Reader& reader, std::initializer_list<float*> components);

template <>
struct Formatter<glm::vec2> {
    static void Serialize(Writer& writer, const glm::vec2& v) { WriteComponents(writer, {v.x, v.y}); }
    static glm::vec2 Deserialize(Reader& reader) {
        // Zero is what a missing component comes out as: an array holding only 5 gives (5, 0).
        glm::vec2 v(0);
        ReadComponents(reader, {&v.x, &v.y});
        return v;
    }
};

template <>
struct Formatter<glm::vec3> {
    static void Serialize(Writer& writer, const glm::vec3& v) { WriteComponents(writer, {v.x, v.y, v.z}); }
    static glm::vec3 Deserialize(Reader& reader) {
        glm::vec3 v(0);
        ReadComponents(reader, {&v.x, &v.y, &v.z});
        return v;
    }
};

template <>
struct Formatter<glm::quat> {
    // On the wire w comes last, unlike in the constructor, which takes it first.
    static void Serialize(Writer& writer, const glm::quat& q) { WriteComponents(writer, {q.x, q.y, q.z, q.w}); }
    static glm::quat Deserialize(Reader& reader) {
        // All zeros and not the identity, so a missing w is read as 0, not 1.
        glm::quat q(0, 0, 0, 0);
        ReadComponents(reader, {&q.x, &q.y, &q.z, &q.w});
        return q;
    }
};

}
