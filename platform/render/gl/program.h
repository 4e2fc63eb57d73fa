#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/render/gl/objects.h"
#include "platform/render/property_block.h"

namespace Engine {
class Shader;
}

namespace Engine::Gl {

// What the device itself switches on in a shader. Each is defined there under its name in capitals.
enum Feature : uint32_t { Jointed = 1, Panels = 2, Shadows = 4, SoftShadows = 8, Glow = 16, SmoothEdges = 32 };

// A shader compiled for one set of features and keywords.
class Program : public Object {
public:
    struct Uniform {
        PropertyId Id;
        int Location;
        uint32_t Type;
        int Count;
        int Unit = -1;            // of a sampler
        glm::vec4 Fallback{};     // where nobody gives a value
        std::vector<float> Sent;  // a value is not sent twice
    };

    // Compiles at the first request. A shader that does not compile is an error that quotes the compiler.
    static Program& Of(const Shader& shader, uint32_t features, const std::vector<std::string>& keywords);

    Program(const Shader& shader, uint32_t features, std::vector<std::string> keywords);
    ~Program() override;

    // Makes it the current program, with its shader's blending, culling and depth test.
    // `coverage`: the target's alpha is to say what is covered, not what glows.
    void Use(bool coverage) const;

    std::vector<Uniform>& Uniforms() { return _uniforms; }
    static void Send(Uniform& uniform, std::span<const float> values);

private:
    std::string Prelude(uint32_t stage) const;
    void Attach(uint32_t stage) const;
    void ListUniforms();

    const Shader& _shader;
    uint32_t _features;
    std::vector<std::string> _keywords;
    uint32_t _name;
    std::vector<Uniform> _uniforms;
};

}
