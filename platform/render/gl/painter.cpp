/*
 * Turns draw items into GL draw calls. Prepare picks the program for a shader and its features,
 * sets the state and fills every uniform the program lists; a draw must follow before another
 * Prepare changes that. Textures and meshes are uploaded when first used and again when their
 * revision differs from that of their copy on the device. Pass values and pass images stay set
 * between draws until they are replaced or removed, while a draw count runs along until it is
 * taken.
 */
#include "platform/render/gl/painter.h"

#include <GLES3/gl3.h>

#include <glm/gtc/type_ptr.hpp>
#include <utility>

#include "platform/render/material.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"

namespace Engine::Gl {
namespace {

const PropertyId ModelId = Shader::PropertyToId("_Model");
const PropertyId JointsId = Shader::PropertyToId("_Joints");
const PropertyId MainPictureId = Shader::PropertyToId("_MainTex");
const PropertyId CoverageId = Shader::PropertyToId("_Coverage");

// The original's copy on this device, new if it had none.
template <class Copy>
Copy& CopyIn(DeviceSlot& slot) {
    // A copy from an earlier opening is replaced, and its destructor then leaves GL alone. The
    // cast is unchecked, so a slot must hold one type of copy throughout.
    if (!slot.Copy || slot.Copy->Device != CurrentDevice()) slot.Copy = std::make_unique<Copy>();
    return static_cast<Copy&>(*slot.Copy);
}

void BindTexture(const Texture& texture, int unit) {
    Image& image = CopyIn<Image>(texture.OnDevice);
    // Binding comes before the upload because this also makes the unit active. Allocate and
    // SetSampling then work on that unit and disturb no other sampler's texture.
    image.Bind(unit);
    const Bitmap& texels = texture.Texels();
    if (image.Revision == texture.Revision()) return;
    image.Revision = texture.Revision();
    image.Allocate(texels.Size(), texels.Format(), texels.Bytes().data());
    image.SetSampling(texture.Filter(), texture.Repeats(), texture.HasMipmaps());
}

const Geometry& GeometryOf(const MeshData& mesh) {
    Geometry& geometry = CopyIn<Geometry>(mesh.OnDevice);
    if (geometry.Revision == mesh.Revision) return geometry;
    geometry.Revision = mesh.Revision;
    std::vector<uint32_t> indices;
    // All parts share one index buffer, one after another. DrawMesh finds a part by adding up the
    // lengths before it, so the order here must stay the same.
    for (const SubMesh& part : mesh.SubMeshes) indices.insert(indices.end(), part.Indices.begin(), part.Indices.end());
    geometry.Upload(std::as_bytes(std::span(mesh.Vertices)), indices, false);
    return geometry;
}

}

Painter::Painter() {
    const uint8_t white[] = {255, 255, 255, 255};
    // Stands in for pictures that are not set; multiplying by white changes nothing.
    _white.Allocate({1, 1}, TextureFormat::Rgba8, white);
    _white.SetSampling(FilterMode::Point, false, false);
    // Equal depth passes, so a surface can be drawn again over itself in a later pass.
    glDepthFunc(GL_LEQUAL);
    // Pulls surfaces towards the viewer. It takes effect only where Program::Use switches the
    // offset on, which is for decals.
    glPolygonOffset(-1, -8);
    // With the stencil test on, a pixel is drawn while its stencil is 0 and then counted up to 1,
    // so a second surface there is rejected until the stencil is cleared.
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
}

// Keeps the bare pointer, so the image must live until it is replaced or removed with null. An id
// has at most one entry.
void Painter::SetPassImage(PropertyId id, const Image* image) {
    std::erase_if(_passImages, [&](const auto& entry) { return entry.first == id; });
    if (image) _passImages.emplace_back(id, image);
}

void Painter::SetCoverage(bool coverage) {
    // Kept twice, because blending in Program::Use and the shaders must agree on it.
    _coverage = coverage;
    _pass.SetFloat(CoverageId, coverage ? 1 : 0);
}

void Painter::Clear(const glm::vec4* color, bool depth) const {
    if (color) glClearColor(color->r, color->g, color->b, color->a);
    // GL's clear obeys the depth mask, which the last program may have switched off.
    glDepthMask(GL_TRUE);
    glClear((color ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
}

void Painter::DrawMesh(const DrawItem& item, uint32_t features, const Shader* instead) {
    const MeshData& mesh = *item.Geometry;
    if (!item.Joints.empty()) features |= Jointed;
    if (mesh.Plated && !instead) features |= Panels;
    Prepare(item, features, instead);

    size_t first = 0;
    // With parts of 300 and 120 indices, part 2 starts at index 420.
    for (size_t i = 0; i < item.SubMesh; ++i) first += mesh.SubMeshes[i].Indices.size();
    const SubMesh& part = mesh.SubMeshes[item.SubMesh];
    Draw(GeometryOf(mesh), static_cast<uint32_t>(first), static_cast<uint32_t>(part.Indices.size()),
         part.Topology == MeshTopology::Lines);
}

void Painter::Prepare(const DrawItem& item, uint32_t features, const Shader* instead) {
    static const std::vector<std::string> noKeywords;
    const Shader& shader = instead ? *instead : item.Look->GetShader();
    Program& program = Program::Of(shader, features, instead ? noKeywords : item.Look->Keywords());
    program.Use(_coverage);
    // Front faces run clockwise. A mirroring matrix, such as a scale of (-1, 1, 1) with
    // determinant -1, turns the winding round, and without the switch the wrong side would be
    // culled.
    glFrontFace(glm::determinant(glm::mat3(item.Model)) < 0 ? GL_CCW : GL_CW);
    for (Program::Uniform& uniform : program.Uniforms()) {
        uniform.Unit >= 0 ? BindSampler(uniform, item, shader) : SendNumbers(uniform, item, shader);
    }
}

void Painter::Draw(const Geometry& geometry, uint32_t firstIndex, uint32_t indexCount, bool lines) {
    geometry.Draw(firstIndex, indexCount, lines);
    ++_drawCount;
}

// Draws one triangle without any vertex data, so the vertex shader has to place the three corners
// itself, as with gl_VertexID.
void Painter::CoverTarget(const Shader& shader, uint32_t features) {
    Prepare({}, features, &shader);
    glBindVertexArray(0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_drawCount;
}

int Painter::TakeDrawCount() { return std::exchange(_drawCount, 0); }

const PropertyValue* Painter::Find(PropertyId id, const DrawItem& item, const Shader& shader) const {
    // The item may have no overrides and, when a bare shader is used, no material; those entries
    // are null and skipped.
    const PropertyBlock* sources[] = {item.Overrides, item.Look ? &item.Look->Properties() : nullptr, &_pass,
                                      &Shader::Globals(), &shader.Defaults()};
    for (const PropertyBlock* source : sources) {
        if (const PropertyValue* value = source ? source->Find(id) : nullptr) return value;
    }
    return nullptr;
}

// Pass images beat everything else, and the item's picture counts for _MainTex alone. Every
// sampler gets some texture, so none keeps the one from an earlier draw.
void Painter::BindSampler(const Program::Uniform& uniform, const DrawItem& item, const Shader& shader) const {
    for (auto [id, image] : _passImages) {
        if (id == uniform.Id) return image->Bind(uniform.Unit);
    }
    if (item.Picture && uniform.Id == MainPictureId) return BindTexture(*item.Picture, uniform.Unit);
    const PropertyValue* value = Find(uniform.Id, item, shader);
    value && value->Picture ? BindTexture(*value->Picture, uniform.Unit) : _white.Bind(uniform.Unit);
}

void Painter::SendNumbers(Program::Uniform& uniform, const DrawItem& item, const Shader& shader) const {
    if (uniform.Id == ModelId) return Program::Send(uniform, {glm::value_ptr(item.Model), 16});
    // Reads the first joint, so a program with this uniform needs an item that has joints.
    if (uniform.Id == JointsId) return Program::Send(uniform, {&item.Joints.front().x, item.Joints.size() * 4});
    const PropertyValue* value = Find(uniform.Id, item, shader);
    // The fallback is four floats whatever the type; Send cuts or pads them to fit.
    Program::Send(uniform, value ? std::span(value->Floats) : std::span<const float>(&uniform.Fallback.x, 4));
}

}
