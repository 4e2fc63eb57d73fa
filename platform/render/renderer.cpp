/*
 * Gives a renderer one plain material to begin with, and turns content's single material into a
 * list of one.
 */
#include "platform/render/renderer.h"

#include "platform/render/material.h"

namespace Engine {

Renderer::Renderer(const std::string& usualShader) : _materials{Material::Plain(usualShader)} {}

void Renderer::SetMaterial(Ref<Material> material) {
    if (_materials.empty()) _materials.emplace_back();
    _materials.front() = std::move(material);
}

void Renderer::OnLoaded() {
    // The exchange empties the single field, so a second call leaves the list alone.
    if (_material) _materials = {std::exchange(_material, {})};
}

}
