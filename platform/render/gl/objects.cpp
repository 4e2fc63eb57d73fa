/*
 * Wraps textures, framebuffers and vertex arrays so that their GL names are freed with their
 * owners. Every object carries the number of the device opening it was made in, and destructors
 * call GL only while that number is current, because a name means nothing in another context. A
 * target draws either into buffers with samples or into an image that later passes can sample.
 * Methods change GL's bindings without restoring them, so a target has to be bound again after a
 * copy or a read.
 */
#include "platform/render/gl/objects.h"

#include <GLES3/gl3.h>

#include "platform/base/errors.h"
#include "platform/render/overlay.h"

namespace Engine::Gl {
namespace {

// Only goes up, so an object from opening 1 does not pass for one of opening 2, even if GL hands
// out the same names again.
uint32_t deviceOpenings = 0;
bool deviceIsOpen = false;

GLenum FormatOf(TextureFormat format) {
    switch (format) {
        case TextureFormat::Alpha8: return GL_ALPHA;
        case TextureFormat::Rgb8: return GL_RGB;
        default: return GL_RGBA;
    }
}

void DescribeAttribute(GLuint location, GLint count, GLenum type, bool normalised, size_t stride, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, count, type, normalised, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
}

}

// Objects made while the device was open stop being current as soon as it closes, since their
// number is then compared with 0.
uint32_t CurrentDevice() { return deviceIsOpen ? deviceOpenings : 0; }

void BeginDevice() {
    ++deviceOpenings;
    deviceIsOpen = true;
    // Rows are packed without padding. By default GL expects each row to start at a multiple of 4
    // bytes, and would read an Rgb8 row 3 texels wide as 12 bytes instead of 9.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glDisable(GL_DITHER);
}

void EndDevice() { deviceIsOpen = false; }

Image::Image() { glGenTextures(1, &_name); }

Image::~Image() {
    if (IsCurrent()) glDeleteTextures(1, &_name);
}

// May be called again with another size or format, which replaces the storage. The texture is
// bound on whichever unit is active.
void Image::Allocate(glm::ivec2 size, TextureFormat format, const uint8_t* texels) {
    _size = size;
    glBindTexture(GL_TEXTURE_2D, _name);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(FormatOf(format)), size.x, size.y, 0, FormatOf(format),
                 GL_UNSIGNED_BYTE, texels);
}

void Image::AllocateDepth(glm::ivec2 size) {
    _size = size;
    glBindTexture(GL_TEXTURE_2D, _name);
    // This storage is immutable, so an image can be given depth only once; another size needs a
    // new Image.
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT16, size.x, size.y);
    // Makes a sampler2DShadow return the outcome of a comparison instead of the stored depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
}

void Image::SetSampling(FilterMode filter, bool repeats, bool mipmaps) {
    GLint near = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint wrap = repeats ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glBindTexture(GL_TEXTURE_2D, _name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, near);
    // With mipmaps, shrinking uses them whatever the filter, so Point then holds for magnifying
    // only.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_NEAREST : near);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // The smaller levels are computed from the texels present now, so Allocate has to come first,
    // and new texels need this call again.
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

void Image::Bind(int unit) const {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, _name);
}

Target::Target(Kind kind, glm::ivec2 size, int samples) : _size(size), _samples(samples) {
    // The name stays 0, which is GL's own framebuffer, so binding and copying work for the screen
    // without a special case.
    if (kind == Kind::Screen) return;
    glGenFramebuffers(1, &_name);
    glBindFramebuffer(GL_FRAMEBUFFER, _name);
    if (samples > 0) {
        AttachBuffer(_colorBuffer, GL_RGBA8, GL_COLOR_ATTACHMENT0);
    } else {
        bool depthOnly = kind == Kind::Depth;
        depthOnly ? _picture.AllocateDepth(size) : _picture.Allocate(size, TextureFormat::Rgba8, nullptr);
        // Needed even for a target nobody filters: GL's default minifying filter expects mipmaps,
        // and without them the texture would be incomplete.
        _picture.SetSampling(FilterMode::Bilinear, false, false);
        glFramebufferTexture2D(GL_FRAMEBUFFER, depthOnly ? GL_DEPTH_ATTACHMENT : GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               _picture.Name(), 0);
    }
    if (kind == Kind::ColorAndDepth) AttachBuffer(_depthBuffer, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL_ATTACHMENT);
    // Checked at once, so a size or sample count the driver cannot handle shows up here and not as
    // an empty picture later.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        throw NotSupportedError("The graphics device refuses a render target of " + std::to_string(size.x) + " x " +
                                std::to_string(size.y));
    }
}

// Names that were not generated are 0, which GL ignores on deletion; this covers the screen and
// targets without buffers.
Target::~Target() {
    if (!IsCurrent()) return;
    glDeleteFramebuffers(1, &_name);
    glDeleteRenderbuffers(1, &_colorBuffer);
    glDeleteRenderbuffers(1, &_depthBuffer);
}

void Target::AttachBuffer(uint32_t& buffer, uint32_t format, uint32_t attachment) const {
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    // Color and depth get the same sample count, as a framebuffer needs to be complete. With 0
    // samples this is ordinary storage.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, format, _size.x, _size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
}

void Target::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _name);
    // The viewport is not part of a framebuffer, so without this a smaller target would be drawn
    // with the size of the last one.
    glViewport(0, 0, _size.x, _size.y);
}

// Also resolves samples, but then both sizes must be equal. Equal sizes copy texel for texel;
// others are filtered. The bindings for reading and drawing are left split between the two
// targets.
void Target::CopyColorTo(const Target& other) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _name);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, other._name);
    glBlitFramebuffer(0, 0, _size.x, _size.y, 0, 0, other._size.x, other._size.y, GL_COLOR_BUFFER_BIT,
                      _size == other._size ? GL_NEAREST : GL_LINEAR);
}

void Target::CopyDepthTo(const Target& other, glm::ivec2 min, glm::ivec2 max) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _name);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, other._name);
    // GL allows no other filter than nearest for depth. The rectangle is the same on both sides,
    // so nothing is moved or scaled.
    glBlitFramebuffer(min.x, min.y, max.x, max.y, min.x, min.y, max.x, max.y, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
}

// Rows come bottom first, as GL stores them. The target must have color and no samples.
std::vector<uint8_t> Target::ReadRgba() const {
    std::vector<uint8_t> texels(static_cast<size_t>(_size.x) * static_cast<size_t>(_size.y) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, _name);
    glReadPixels(0, 0, _size.x, _size.y, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

// The locations are those declared in VertexPrelude, and the two must change together. Normalised
// bytes arrive as fractions, so 255 in Paint reads as 1.0.
Geometry::Geometry() {
    Create();
    constexpr size_t Stride = sizeof(Vertex);
    DescribeAttribute(0, 3, GL_FLOAT, false, Stride, offsetof(Vertex, Position));
    DescribeAttribute(1, 2, GL_FLOAT, false, Stride, offsetof(Vertex, Uv));
    DescribeAttribute(2, 4, GL_UNSIGNED_BYTE, true, Stride, offsetof(Vertex, Paint));
    DescribeAttribute(3, 3, GL_FLOAT, false, Stride, offsetof(Vertex, Normal));
    DescribeAttribute(4, 4, GL_UNSIGNED_BYTE, true, Stride, offsetof(Vertex, Surface));
    DescribeAttribute(5, 3, GL_BYTE, true, Stride, offsetof(Vertex, Outward));
    // Not normalised: the joint is a number to index with, so 5 has to arrive as 5.0.
    DescribeAttribute(6, 1, GL_UNSIGNED_BYTE, false, Stride, offsetof(Vertex, Joint));
}

// Position has two floats where the shader declares three, and GL fills in 0 for z. Locations 3 to
// 6 stay disabled and read as a constant.
Geometry::Geometry(OverlayLayout) {
    Create();
    constexpr size_t Stride = sizeof(OverlayVertex);
    DescribeAttribute(0, 2, GL_FLOAT, false, Stride, offsetof(OverlayVertex, Position));
    DescribeAttribute(1, 2, GL_FLOAT, false, Stride, offsetof(OverlayVertex, Uv));
    DescribeAttribute(2, 4, GL_FLOAT, false, Stride, offsetof(OverlayVertex, Tint));
    DescribeAttribute(7, 4, GL_FLOAT, false, Stride, offsetof(OverlayVertex, Extra));
}

Geometry::~Geometry() {
    if (!IsCurrent()) return;
    glDeleteVertexArrays(1, &_layout);
    glDeleteBuffers(2, _buffers);
}

// Leaves the vertex array and both buffers bound, which the constructors rely on: each attribute
// takes its buffer from the binding at the time it is described.
void Geometry::Create() {
    glGenVertexArrays(1, &_layout);
    glGenBuffers(2, _buffers);
    glBindVertexArray(_layout);
    glBindBuffer(GL_ARRAY_BUFFER, _buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _buffers[1]);
}

void Geometry::Upload(std::span<const std::byte> vertices, std::span<const uint32_t> indices, bool streamed) {
    GLenum usage = streamed ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    // The vertex array remembers its index buffer but not the vertex buffer binding. So it is
    // bound first, which brings the right index buffer along, and only the vertex buffer is bound
    // by hand.
    glBindVertexArray(_layout);
    glBindBuffer(GL_ARRAY_BUFFER, _buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size()), vertices.data(), usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(), usage);
}

void Geometry::Draw(uint32_t firstIndex, uint32_t indexCount, bool lines) const {
    // GL takes the start as an offset in bytes: index 6 lies at 24.
    glBindVertexArray(_layout);
    glDrawElements(lines ? GL_LINES : GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(firstIndex * sizeof(uint32_t)));
}

}
