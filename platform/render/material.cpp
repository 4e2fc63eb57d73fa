/*
 * Keeps a shader's property values and keywords, and brings the fields read from content into that
 * form. Loading resolves the shader, sorts the keywords and writes the stored values through the
 * same setters that code calls later, so afterwards the getters look only at the property block. A
 * texture's scale and offset share one vector property, so setting either reads the other half
 * back first.
 */
#include "platform/render/material.h"

#include "platform/assets/registry.h"
#include "platform/render/texture.h"

namespace Engine {
namespace {

constexpr Vector4 WholeTexture{1, 1, 0, 0};

PropertyId TilingOf(PropertyId texture) { return Shader::PropertyToId(Shader::PropertyName(texture) + "_ST"); }

}

REGISTER_TYPE(Material)

Ref<Material> Material::Plain(const std::string& shader) {
    // Kept until the program ends, one for each shader name. Callers that ask for the same name
    // share one material, so a change made through one would show in the others.
    static std::map<std::string, Ref<Material>> materials;
    Ref<Material>& material = materials[shader];
    if (!material) material = Asset::Create<Material>(Shader::Get(shader));
    return material;
}

Ref<Material> Material::Copy() const {
    Ref<Material> copy = Asset::Create<Material>(GetShader());
    copy->SetName(Name());
    copy->_properties = _properties;
    copy->_keywords = _keywords;
    return copy;
}

const Shader& Material::GetShader() const {
    if (!_found) _found = &Shader::Get(_shader);
    return *_found;
}

Vector2 Material::TextureScale(PropertyId texture) const {
    return _properties.GetVector(TilingOf(texture), WholeTexture);
}

Vector2 Material::TextureOffset(PropertyId texture) const {
    Vector4 tiling = _properties.GetVector(TilingOf(texture), WholeTexture);
    return {tiling.z, tiling.w};
}

void Material::SetTextureScale(PropertyId texture, Vector2 scale) {
    SetVector(TilingOf(texture), {scale, TextureOffset(texture)});
}

void Material::SetTextureOffset(PropertyId texture, Vector2 offset) {
    SetVector(TilingOf(texture), {TextureScale(texture), offset});
}

PropertyId Material::MainColorId() {
    static const PropertyId id = Shader::PropertyToId("_Color");
    return id;
}

PropertyId Material::MainTextureId() {
    static const PropertyId id = Shader::PropertyToId("_MainTex");
    return id;
}

void Material::EnableKeyword(const std::string& keyword) {
    // Goes in at its sorted place, because the lookup is a binary search; a keyword that is
    // already there is not added twice.
    if (!IsKeywordEnabled(keyword)) _keywords.insert(std::ranges::lower_bound(_keywords, keyword), keyword);
}

void Material::DisableKeyword(const std::string& keyword) { std::erase(_keywords, keyword); }

bool Material::IsKeywordEnabled(const std::string& keyword) const {
    return std::ranges::binary_search(_keywords, keyword);
}

void Material::OnLoaded() {
    _found = &Shader::Get(_shader);
    // Content may list the keywords in any order, and IsKeywordEnabled needs them sorted.
    std::ranges::sort(_keywords);
    if (_color) SetMainColor(*_color);
    if (_texture) SetMainTexture(_texture);
    // The maps are written after the two single fields, so an entry for "_Color" in them has the
    // last word.
    for (const auto& [name, value] : _floats) SetFloat(Shader::PropertyToId(name), value);
    for (const auto& [name, value] : _vectors) SetVector(Shader::PropertyToId(name), value);
    for (const auto& [name, value] : _colors) SetColor(Shader::PropertyToId(name), value);
}

}
