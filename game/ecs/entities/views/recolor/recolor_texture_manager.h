// One colour texture and one material for all renderers with the same block size. The texture is a square grid of
// elements, numbered in Z-order, so that an element stays in its place when the grid doubles.
#pragma once

#include <span>
#include <vector>

#include "game/core/objects/disposable_object.h"
#include "platform/base/event.h"
#include "platform/scene/node.h"

namespace Engine {
class Material;
class Texture;
}

namespace GameCore::Entities::Views::ReColor {

class RecolorTextureManager : public Utility::Objects::DisposableObject {
public:
    static constexpr int MaxTextureSize = 2048;

    explicit RecolorTextureManager(Engine::Vector2Int elementSize);

    // The texels are lost, and every element's texture coordinates have changed.
    Engine::Event<> TextureResized;

    const Engine::Ref<Engine::Material>& Material() const { return _material; }
    bool IsDirty() const { return _isDirty; }

    bool TryGetFreeElement(uint32_t& elementId);
    void ReturnElement(uint32_t elementId) { _freeElements.push_back(elementId); }
    // In texture coordinates.
    void GetElementOffset(uint32_t elementId, Engine::Vector2& offset, Engine::Vector2& size) const;

    // In texels within the element.
    void SetColorsTo(uint32_t elementId, Engine::Vector2Int offset, Engine::Vector2Int size,
                     std::span<const Engine::Color> colors);
    void SetColorTo(uint32_t elementId, Engine::Vector2Int pixel, Engine::Color color);
    void ApplyTextureChanges();
    bool TryGrowSize();

private:
    void OnDispose() override;
    Engine::Vector2Int CornerOf(uint32_t elementId) const;

    Engine::Vector2Int _elementSize;
    int _size = 1;  // elements along a side
    uint32_t _headOfElements = 0;
    std::vector<uint32_t> _freeElements;
    Engine::Ref<Engine::Texture> _texture;
    Engine::Ref<Engine::Material> _material;
    bool _isDirty = false;
};

// Uploads each changed colour texture once a frame, after all controllers have written.
class RecolorUpdateManager : public Engine::Component {
public:
    // Made when there is none.
    static RecolorUpdateManager& Instance();
    static void CreateInstance();

    void AddManager(RecolorTextureManager& textureManager) { _managers.emplace_back(textureManager); }
    void RemoveManager(RecolorTextureManager& textureManager);

    int ExecutionOrder() const override { return 1; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

    static inline Engine::Ref<RecolorUpdateManager> _instance;
    std::vector<Engine::Ref<RecolorTextureManager>> _managers;
};

}
