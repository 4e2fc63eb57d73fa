/*
 * Keeps shader values in a flat list that is searched from the front by id. The setters go through
 * FindOrAdd, which reuses an entry when the id is there, so an id occurs once. The getters go
 * through Find and fall back to an empty span, a null texture or the caller's value.
 */
#include "platform/render/property_block.h"

#include <algorithm>

namespace Engine {

void PropertyBlock::SetFloats(PropertyId id, std::span<const float> values) {
    // Replaces the whole array, so no tail of a longer one is left behind. A texture under the
    // same id stays.
    FindOrAdd(id).Floats.assign(values.begin(), values.end());
}

void PropertyBlock::SetTexture(PropertyId id, Ref<Texture> texture) { FindOrAdd(id).Picture = std::move(texture); }

Vector4 PropertyBlock::GetVector(PropertyId id, Vector4 otherwise) const {
    std::span<const float> floats = GetFloats(id);
    // An id that holds just a texture has no floats either, and so also reads as `otherwise`.
    if (floats.empty()) return otherwise;
    Vector4 vector{};
    // Missing components stay zero: one float 5 reads back as (5, 0, 0, 0).
    std::copy_n(floats.begin(), std::min<size_t>(floats.size(), 4), &vector.x);
    return vector;
}

Color PropertyBlock::GetColor(PropertyId id, Color otherwise) const {
    return ToColor(GetVector(id, ToVector(otherwise)));
}

Matrix4 PropertyBlock::GetMatrix(PropertyId id) const {
    std::span<const float> floats = GetFloats(id);
    // Starts from zeros, not the identity, so an unset matrix collapses what it transforms.
    Matrix4 matrix(0);
    std::copy_n(floats.begin(), std::min<size_t>(floats.size(), 16), &matrix[0].x);
    return matrix;
}

std::span<const float> PropertyBlock::GetFloats(PropertyId id) const {
    const PropertyValue* value = Find(id);
    return value ? std::span<const float>(value->Floats) : std::span<const float>();
}

Ref<Texture> PropertyBlock::GetTexture(PropertyId id) const {
    const PropertyValue* value = Find(id);
    return value ? value->Picture : Ref<Texture>();
}

const PropertyValue* PropertyBlock::Find(PropertyId id) const {
    auto found = std::ranges::find(_values, id, &PropertyValue::Id);
    return found == _values.end() ? nullptr : &*found;
}

PropertyValue& PropertyBlock::FindOrAdd(PropertyId id) {
    auto found = std::ranges::find(_values, id, &PropertyValue::Id);
    // Growing the list may move its entries, so a pointer from Find must not be kept across a
    // setter.
    return found != _values.end() ? *found : _values.emplace_back(PropertyValue{id, {}, {}});
}

}
