#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/render/shader.h"

namespace Engine {

// A shader with values for its properties and a set of keywords, which are defined while it is compiled.
class Material : public Asset {
public:
    Material() = default;
    explicit Material(const Shader& shader) : _shader(shader.Name()), _found(&shader) {}

    // The one material of a shader with no values of its own. Not to be changed.
    static Ref<Material> Plain(const std::string& shader);

    Ref<Material> Copy() const;

    const Shader& GetShader() const;
    PropertyBlock& Properties() { return _properties; }
    const PropertyBlock& Properties() const { return _properties; }

    void SetFloat(PropertyId id, float value) { _properties.SetFloat(id, value); }
    void SetVector(PropertyId id, Vector4 value) { _properties.SetVector(id, value); }
    void SetColor(PropertyId id, Color value) { _properties.SetColor(id, value); }
    void SetMatrix(PropertyId id, const Matrix4& value) { _properties.SetMatrix(id, value); }
    void SetTexture(PropertyId id, Ref<Texture> texture) { _properties.SetTexture(id, std::move(texture)); }

    // A shader gets them as (scale, offset) under the texture's name followed by "_ST".
    Vector2 TextureScale(PropertyId texture) const;
    Vector2 TextureOffset(PropertyId texture) const;
    void SetTextureScale(PropertyId texture, Vector2 scale);
    void SetTextureOffset(PropertyId texture, Vector2 offset);

    // "_Color" and "_MainTex".
    static PropertyId MainColorId();
    static PropertyId MainTextureId();
    Color MainColor() const { return _properties.GetColor(MainColorId(), Color::White()); }
    void SetMainColor(Color color) { SetColor(MainColorId(), color); }
    Ref<Texture> MainTexture() const { return _properties.GetTexture(MainTextureId()); }
    void SetMainTexture(Ref<Texture> texture) { SetTexture(MainTextureId(), std::move(texture)); }

    void EnableKeyword(const std::string& keyword);
    void DisableKeyword(const std::string& keyword);
    bool IsKeywordEnabled(const std::string& keyword) const;
    const std::vector<std::string>& Keywords() const { return _keywords; }  // sorted

    void OnLoaded() override;
    STORED_FIELDS(_shader, _color, _texture, _floats, _vectors, _colors, _keywords)

private:
    // As content gives them; loading moves them into the properties.
    std::string _shader = "Lit";
    std::optional<Color> _color;
    Ref<Texture> _texture;
    std::map<std::string, float> _floats;
    std::map<std::string, Vector4> _vectors;
    std::map<std::string, Color> _colors;

    std::vector<std::string> _keywords;
    PropertyBlock _properties;
    mutable const Shader* _found = nullptr;
};

}
