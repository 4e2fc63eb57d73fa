#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/gl/objects.h"
#include "platform/render/gl/program.h"
#include "platform/render/property_block.h"

namespace Engine::Gl {

// Issues draw calls into the bound target: uploads what changed, and finds the value of each of a shader's properties.
// A value comes from the renderer, the material, the pass, the globals or the shader's defaults, the first that has it.
class Painter {
public:
    Painter();

    // What the current pass gives every shader.
    PropertyBlock& Pass() { return _pass; }
    void SetPassImage(PropertyId id, const Image* image);
    void SetCoverage(bool coverage);

    void Clear(const glm::vec4* color, bool depth) const;

    // `instead` replaces the item's material by a bare shader.
    void DrawMesh(const DrawItem& item, uint32_t features, const Shader* instead = nullptr);
    void Prepare(const DrawItem& item, uint32_t features, const Shader* instead = nullptr);
    void Draw(const Geometry& geometry, uint32_t firstIndex, uint32_t indexCount, bool lines = false);
    void CoverTarget(const Shader& shader, uint32_t features = 0);

    int TakeDrawCount();

private:
    const PropertyValue* Find(PropertyId id, const DrawItem& item, const Shader& shader) const;
    void BindSampler(const Program::Uniform& uniform, const DrawItem& item, const Shader& shader) const;
    void SendNumbers(Program::Uniform& uniform, const DrawItem& item, const Shader& shader) const;

    PropertyBlock _pass;
    std::vector<std::pair<PropertyId, const Image*>> _passImages;
    Image _white;
    bool _coverage = false;
    int _drawCount = 0;
};

}
