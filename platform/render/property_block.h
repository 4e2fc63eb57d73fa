/*
 * Holds the values that shaders read, for renderers as well as for a shader's own defaults and
 * globals. Scalars, vectors, colours and matrices are all stored as plain floats through
 * SetFloats, so what was written as one shape can be read as another. An entry carries no record
 * of its shape except its float count.
 */
#pragma once

#include <span>
#include <vector>

#include "platform/base/maths.h"
#include "platform/base/tracked.h"

namespace Engine {

class Texture;

// A shader property's name as a number; see Shader::PropertyToId.
using PropertyId = int;

// Numbers, or a texture.
struct PropertyValue {
    // Shader::PropertyToId counts from 1, so zero belongs to no name.
    PropertyId Id = 0;
    std::vector<float> Floats;
    Ref<Texture> Picture;
};

// Values for a shader's properties. What was never set reads as zero.
class PropertyBlock {
public:
    // The span points at the parameter, which is enough because SetFloats copies before it
    // returns.
    void SetFloat(PropertyId id, float value) { SetFloats(id, {&value, 1}); }
    void SetVector(PropertyId id, Vector4 value) { SetFloats(id, {&value.x, 4}); }
    void SetColor(PropertyId id, Color value) { SetVector(id, {value.r, value.g, value.b, value.a}); }
    void SetMatrix(PropertyId id, const Matrix4& value) { SetFloats(id, {&value[0].x, 16}); }
    void SetFloats(PropertyId id, std::span<const float> values);
    void SetTexture(PropertyId id, Ref<Texture> texture);

    float GetFloat(PropertyId id) const { return GetVector(id).x; }
    Vector4 GetVector(PropertyId id, Vector4 otherwise = {}) const;
    Color GetColor(PropertyId id, Color otherwise = {}) const;
    Matrix4 GetMatrix(PropertyId id) const;
    // A view into the block, not a copy: setting the same property again or clearing the block
    // ends its life.
    std::span<const float> GetFloats(PropertyId id) const;
    Ref<Texture> GetTexture(PropertyId id) const;

    const PropertyValue* Find(PropertyId id) const;
    bool IsEmpty() const { return _values.empty(); }
    void Clear() { _values.clear(); }

private:
    PropertyValue& FindOrAdd(PropertyId id);

    std::vector<PropertyValue> _values;
};

inline Vector4 ToVector(Color color) { return {color.r, color.g, color.b, color.a}; }
inline Color ToColor(Vector4 vector) { return {vector.x, vector.y, vector.z, vector.w}; }

}
