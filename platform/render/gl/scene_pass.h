#pragma once

#include "platform/render/gl/painter.h"
#include "platform/render/gl/shadow_maps.h"
#include "platform/render/scene_picture.h"
#include "platform/render/screen.h"
#include "platform/render/shader_source.h"

namespace Engine::Gl {

// Draws one camera's picture: shadows, solids, sky, decals, then what is see-through.
class ScenePass final : private CameraPass {
public:
    explicit ScenePass(Painter& painter) : _painter(painter) {}

    // `coverage`: the target's alpha is to say what is covered, not what glows.
    void Draw(const ScenePicture& picture, const Target& target, const Quality::Settings& quality, bool coverage);

private:
    struct Sorted {
        const DrawItem* Item;
        RenderQueue Queue;
        float Order;
    };

    glm::ivec2 Size() const override { return _target->Size(); }
    Bitmap CopyColor(glm::ivec2 size) override;
    void DrawTagged(std::string_view pass) override;

    void SetViewpoint(const Viewpoint& eye);
    void SetLighting(const Lighting& light);
    void SortItems();
    void DrawQueue(RenderQueue queue, std::string_view pass = {});
    bool Flatten(const DrawItem& item, DrawItem& flat) const;
    bool ReadsAs(PropertyId id, const Shader& shader, glm::vec4 otherwise, glm::vec4 neutral) const;
    void AddFlattened(const DrawItem& item);
    void DrawQuads();

    Painter& _painter;
    ShadowMaps _shadows;
    Geometry _quads;

    const ScenePicture* _picture = nullptr;
    const Target* _target = nullptr;
    uint32_t _shadowFeatures = 0;
    std::vector<Sorted> _sorted;
    const DrawItem* _quadRun = nullptr;  // the first of the neighbouring items that can share a draw call
    DrawItem _flatRun;                   // what a run of flattened items is drawn with
    std::vector<Vertex> _quadVertices;
    std::vector<uint32_t> _quadIndices;
};

}
