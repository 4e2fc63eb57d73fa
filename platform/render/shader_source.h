#pragma once

#include <glm/vec4.hpp>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

// When a surface is drawn: solids front to back, then what lies on them, then the see-through back to front.
enum class RenderQueue { Opaque, Decal, Transparent };
enum class BlendMode { Off, Alpha, Additive, Premultiplied };
enum class CullMode { Back, Front, Off };
enum class DepthMode { Write, Test, Off };

// One file of content/shaders: the text of both stages with its includes in place, and what its `#pragma` lines say.
struct ShaderSource {
    std::string Name;
    std::string Text;
    RenderQueue Queue = RenderQueue::Opaque;
    BlendMode Blend = BlendMode::Off;
    CullMode Cull = CullMode::Back;
    DepthMode Depth = DepthMode::Write;  // a blended shader only tests, unless it says otherwise
    bool Overlaps = true;                // false: a pixel is drawn once, however many faces cover it
    std::string Pass;                    // a tagged shader is left to the camera hook that asks for its tag
    std::vector<std::pair<std::string, glm::vec4>> Defaults;
};

// Includes are looked for in the folder "include" beside the file. A bad line is an error that names it.
ShaderSource ReadShaderSource(const std::string& file);

}
