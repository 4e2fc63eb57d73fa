/*
 * Compiles a shader's text into GL programs, one for each mix of features and keywords, and keeps
 * them with the shader until the device changes. Both stages come from the same text, told apart
 * by the defines put in front of it. After linking, the uniforms are listed once, and painters
 * walk that list at every draw. Use has to come before Send, since GL sets uniforms on the program
 * in use. Each uniform remembers the numbers it was last given, so unchanged ones are not sent
 * again.
 */
#include "platform/render/gl/program.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "platform/base/errors.h"
#include "platform/render/shader.h"

namespace Engine::Gl {
namespace {

// The position in this list is the feature's bit: features of 5, bits 0 and 2, define JOINTED and
// SHADOWS. Reordering it changes what the bits mean.
constexpr const char* FeatureNames[] = {"JOINTED", "PANELS", "SHADOWS", "SOFT_SHADOWS", "GLOW", "SMOOTH_EDGES"};

// The locations match those in Geometry's constructors. Invariant positions make different
// programs compute the same depth for the same vertex, which drawing again at equal depth depends
// on.
constexpr const char* VertexPrelude = R"(#define VERTEX
#define VARYING out
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec3 aNormal;
layout(location = 4) in vec4 aSurface;
layout(location = 5) in vec3 aOutward;
layout(location = 6) in float aJoint;
layout(location = 7) in vec4 aExtra;
invariant gl_Position;
)";

constexpr const char* FragmentPrelude = R"(#define FRAGMENT
#define VARYING in
out vec4 oColor;
)";

// Being an Object, it carries the device opening, by which Program::Of notices that the programs
// belong to a context that is gone.
struct Variants : Object {
    std::vector<std::unique_ptr<Program>> Programs;
};

void Switch(GLenum capability, bool on) { on ? glEnable(capability) : glDisable(capability); }

void UseBlending(BlendMode mode, bool coverage) {
    Switch(GL_BLEND, mode != BlendMode::Off);
    if (mode == BlendMode::Additive) {
        // Adds light and leaves the target's alpha untouched.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else if (mode != BlendMode::Off) {
        // Only alpha depends on `coverage`. For a source alpha of 0.5 over 0.5, it gives 0.5 + 0.5
        // * 0.5 = 0.75 with coverage, and 0.5 * 0.5 = 0.25 without.
        glBlendFuncSeparate(mode == BlendMode::Alpha ? GL_SRC_ALPHA : GL_ONE, GL_ONE_MINUS_SRC_ALPHA,
                            coverage ? GL_ONE : GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
    }
}

size_t FloatsIn(GLenum type) {
    switch (type) {
        case GL_FLOAT_VEC2: return 2;
        case GL_FLOAT_VEC3: return 3;
        case GL_FLOAT_VEC4: return 4;
        case GL_FLOAT_MAT4: return 16;
        default: return 1;
    }
}

}

// Keywords are compared in order, so the same ones in another order make a second program. The
// programs are held by pointer, so returned references survive the list's growth. One that fails
// to build is not stored, and the next request tries again.
Program& Program::Of(const Shader& shader, uint32_t features, const std::vector<std::string>& keywords) {
    std::unique_ptr<DeviceCopy>& copy = shader.OnDevice.Copy;
    if (!copy || copy->Device != CurrentDevice()) copy = std::make_unique<Variants>();
    auto& programs = static_cast<Variants&>(*copy).Programs;
    for (auto& program : programs) {
        if (program->_features == features && program->_keywords == keywords) return *program;
    }
    return *programs.emplace_back(std::make_unique<Program>(shader, features, keywords));
}

Program::Program(const Shader& shader, uint32_t features, std::vector<std::string> keywords)
    : _shader(shader), _features(features), _keywords(std::move(keywords)), _name(glCreateProgram()) {
    Attach(GL_VERTEX_SHADER);
    Attach(GL_FRAGMENT_SHADER);
    glLinkProgram(_name);
    GLint linked = 0;
    glGetProgramiv(_name, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[2048] = {};
        glGetProgramInfoLog(_name, sizeof log, nullptr, log);
        // The destructor does not run when a constructor throws, so the program is deleted by
        // hand; Attach does the same.
        glDeleteProgram(_name);
        throw InvalidDataError("Shader " + _shader.Name() + " does not link: " + log);
    }
    ListUniforms();
}

Program::~Program() {
    if (IsCurrent()) glDeleteProgram(_name);
}

std::string Program::Prelude(uint32_t stage) const {
    // GLSL wants the version before anything else, so the defines can only follow it.
    std::string text = "#version 300 es\nprecision highp float;\nprecision highp sampler2D;\n";
    for (size_t bit = 0; bit < std::size(FeatureNames); ++bit) {
        if (_features >> bit & 1) text += std::string("#define ") + FeatureNames[bit] + "\n";
    }
    for (const std::string& keyword : _keywords) text += "#define " + keyword + "\n";
    return text + (stage == GL_VERTEX_SHADER ? VertexPrelude : FragmentPrelude);
}

void Program::Attach(uint32_t stage) const {
    std::string text = Prelude(stage) + _shader.Source().Text;
    const char* pointer = text.c_str();
    GLuint part = glCreateShader(stage);
    glShaderSource(part, 1, &pointer, nullptr);
    glCompileShader(part);
    glAttachShader(_name, part);
    glDeleteShader(part);  // it goes when the program does

    // The part can still be asked for its status and log, because being attached keeps it alive.
    GLint compiled = 0;
    glGetShaderiv(part, GL_COMPILE_STATUS, &compiled);
    if (compiled) return;
    char log[2048] = {};
    glGetShaderInfoLog(part, sizeof log, nullptr, log);
    glDeleteProgram(_name);
    throw InvalidDataError("Shader " + _shader.Name() + " does not compile: " + log);
}

void Program::ListUniforms() {
    GLint count = 0;
    glGetProgramiv(_name, GL_ACTIVE_UNIFORMS, &count);
    // Setting the sampler units below needs the program in use.
    glUseProgram(_name);
    int units = 0;
    for (GLuint index = 0; index < static_cast<GLuint>(count); ++index) {
        char spelled[128] = {};
        GLint length = 0;
        GLenum type = 0;
        glGetActiveUniform(_name, index, sizeof spelled, nullptr, &length, &type, spelled);
        std::string_view name = spelled;
        // GL lists an array as "_Joints[0]", while properties go by "_Joints". The location is
        // still looked up by the full spelling.
        name = name.substr(0, name.find('['));

        Uniform uniform{Shader::PropertyToId(name), glGetUniformLocation(_name, spelled), type, length, -1, {}, {}};
        // Scale 1 and offset 0, so a texture whose tiling is not set appears unchanged; zeros
        // would shrink it to one texel.
        if (name.ends_with("_ST")) uniform.Fallback = {1, 1, 0, 0};
        if (type == GL_SAMPLER_2D || type == GL_SAMPLER_2D_SHADOW) {
            // Units are handed out once, from 0 up in the order of listing, so a draw only has to
            // bind textures to them.
            uniform.Unit = units++;
            glUniform1i(uniform.Location, uniform.Unit);
        }
        _uniforms.push_back(std::move(uniform));
    }
}

// Sets each of these states both ways, on or off, so that a draw does not inherit them from the
// shader before it.
void Program::Use(bool coverage) const {
    const ShaderSource& source = _shader.Source();
    glUseProgram(_name);
    UseBlending(source.Blend, coverage);
    Switch(GL_CULL_FACE, source.Cull != CullMode::Off);
    glCullFace(source.Cull == CullMode::Front ? GL_FRONT : GL_BACK);
    Switch(GL_DEPTH_TEST, source.Depth != DepthMode::Off);
    glDepthMask(source.Depth == DepthMode::Write);
    Switch(GL_POLYGON_OFFSET_FILL, source.Queue == RenderQueue::Decal);
    Switch(GL_STENCIL_TEST, !source.Overlaps);
}

void Program::Send(Uniform& uniform, std::span<const float> values) {
    size_t width = FloatsIn(uniform.Type);
    size_t whole = width * static_cast<size_t>(uniform.Count);
    // Extra numbers are dropped: a vec2 given four floats takes the first two.
    values = values.first(std::min(values.size(), whole));
    // GL keeps uniform values in the program, so what was sent earlier still holds. A new uniform
    // given no numbers also stops here, and GL starts it at zero.
    if (std::ranges::equal(values, uniform.Sent)) return;
    // What the value is too short for becomes zero, so that nothing is left over from another draw.
    uniform.Sent.assign(values.begin(), values.end());
    uniform.Sent.resize(whole);
    const float* floats = uniform.Sent.data();
    switch (uniform.Type) {
        case GL_FLOAT: glUniform1fv(uniform.Location, uniform.Count, floats); break;
        case GL_FLOAT_VEC2: glUniform2fv(uniform.Location, uniform.Count, floats); break;
        case GL_FLOAT_VEC3: glUniform3fv(uniform.Location, uniform.Count, floats); break;
        case GL_FLOAT_VEC4: glUniform4fv(uniform.Location, uniform.Count, floats); break;
        case GL_FLOAT_MAT4: glUniformMatrix4fv(uniform.Location, uniform.Count, GL_FALSE, floats); break;
        default:
            throw NotSupportedError("The shader property " + Shader::PropertyName(uniform.Id) + " is not of floats");
    }
    // Cut back to what was given, so that the comparison works next time. Two floats for a vec4 go
    // out as {a, b, 0, 0} but are remembered as {a, b}.
    uniform.Sent.resize(values.size());
}

}
