#pragma once

#include <optional>

#include "platform/render/gl/painter.h"
#include "platform/render/scene_picture.h"

namespace Engine::Gl {

// The sun's shadows. Scenery is drawn into one map, once. A second map is a copy of it with the moving things drawn
// in; each frame only the patches that they touched are restored, so a frame costs no more than what moves.
class ShadowMaps {
public:
    // Also gives the pass the matrix into the maps. Leaves another target bound.
    void Update(Painter& painter, const ScenePicture& picture, int size);

    const Image& OfScenery() const { return _scenery->Picture(); }
    const Image& OfEverything() const { return _everything->Picture(); }

private:
    void DrawCasters(Painter& painter, const Target& target, const DrawList& casters, const Viewpoint& eye) const;
    void RememberPatch(const Extent& box);

    std::optional<Target> _scenery;
    std::optional<Target> _everything;
    glm::mat4 _worldToClip{0};
    uint64_t _sceneryVersion = 0;
    std::vector<std::pair<glm::ivec2, glm::ivec2>> _patches;
};

}
