#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <span>
#include <string>
#include <vector>

#include "platform/render/device_copy.h"
#include "platform/render/texture_format.h"
#include "platform/render/vertex.h"

// Owners of the GL objects. One that outlives the context it was made in frees nothing.
namespace Engine::Gl {

// Counts the openings of the device; zero while it is closed.
uint32_t CurrentDevice();
void BeginDevice();
void EndDevice();

class Object : public DeviceCopy {
public:
    Object() { Device = CurrentDevice(); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool IsCurrent() const { return Device == CurrentDevice(); }
};

class Image : public Object {
public:
    Image();
    ~Image() override;

    // `texels` may be null.
    void Allocate(glm::ivec2 size, TextureFormat format, const uint8_t* texels);
    void AllocateDepth(glm::ivec2 size);
    void SetSampling(FilterMode filter, bool repeats, bool mipmaps);
    void Bind(int unit) const;

    uint32_t Name() const { return _name; }
    glm::ivec2 Size() const { return _size; }

private:
    uint32_t _name = 0;
    glm::ivec2 _size{};
};

// Something to draw into. A target with samples has no image; it is resolved by copying it to one without.
class Target : public Object {
public:
    enum class Kind { Screen, Color, ColorAndDepth, Depth };

    Target(Kind kind, glm::ivec2 size, int samples = 0);
    ~Target() override;

    void Bind() const;
    void CopyColorTo(const Target& other) const;  // stretches
    void CopyDepthTo(const Target& other, glm::ivec2 min, glm::ivec2 max) const;
    std::vector<uint8_t> ReadRgba() const;

    glm::ivec2 Size() const { return _size; }
    int Samples() const { return _samples; }
    const Image& Picture() const { return _picture; }

private:
    void AttachBuffer(uint32_t& buffer, uint32_t format, uint32_t attachment) const;

    glm::ivec2 _size;
    int _samples;
    uint32_t _name = 0;
    uint32_t _colorBuffer = 0;
    uint32_t _depthBuffer = 0;
    Image _picture;
};

struct OverlayLayout {};

// Vertices and indices with their layout: the world's, or the overlay's.
class Geometry : public Object {
public:
    Geometry();
    explicit Geometry(OverlayLayout);
    ~Geometry() override;

    void Upload(std::span<const std::byte> vertices, std::span<const uint32_t> indices, bool streamed);
    void Draw(uint32_t firstIndex, uint32_t indexCount, bool lines = false) const;

private:
    void Create();

    uint32_t _layout = 0;
    uint32_t _buffers[2] = {};
};

}
