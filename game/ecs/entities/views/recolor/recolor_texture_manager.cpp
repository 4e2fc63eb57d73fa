/*
 * Shares one texture among many small colour blocks. TryGetFreeElement hands out a returned
 * element or the next new one, and doubles the grid when it is full. The colour setters write into
 * the texture and mark it dirty; the update manager, with which a texture manager registers when
 * built, uploads the dirty ones in its OnLateUpdate.
 */
#include "game/ecs/entities/views/recolor/recolor_texture_manager.h"

#include "game/core/maths/bit_math.h"
#include "platform/assets/registry.h"
#include "platform/base/log.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/scene/scene.h"

namespace GameCore::Entities::Views::ReColor {

using namespace Engine;

REGISTER_TYPE(RecolorUpdateManager)

RecolorTextureManager::RecolorTextureManager(Vector2Int elementSize) : _elementSize(elementSize) {
    // Comes first because it makes the texture that the material is given. Later growth resizes
    // that same texture, so the material keeps its reference.
    TryGrowSize();
    _material = Asset::Create<Engine::Material>(Shader::Get("Quarnwell/Recolor"));
    _material->SetMainTexture(_texture);
    RecolorUpdateManager::Instance().AddManager(*this);
}

void RecolorTextureManager::OnDispose() { RecolorUpdateManager::Instance().RemoveManager(*this); }

bool RecolorTextureManager::TryGrowSize() {
    if (_texture && std::max(_texture->Width(), _texture->Height()) >= MaxTextureSize) return false;
    _size *= 2;
    // Elements of 3 by 5 texels in a grid of 2 need 6 by 10 texels and get 8 by 16.
    const Vector2Int textureSize(NextPowerOfTwo(_size * _elementSize.x), NextPowerOfTwo(_size * _elementSize.y));
    if (!_texture) {
        _texture = Asset::Create<Texture>(textureSize, TextureFormat::Rgba8, FilterMode::Point);
        return true;
    }
    _texture->Resize(textureSize);
    // Raised after the resize, so that listeners who ask for their element's offset get the new
    // coordinates.
    TextureResized();
    return true;
}

bool RecolorTextureManager::TryGetFreeElement(uint32_t& elementId) {
    if (!_freeElements.empty()) {
        elementId = _freeElements.back();
        _freeElements.pop_back();
        return true;
    }
    // With a side of 2 the new ids run from 0 to 3; the next request doubles the side to 4 and
    // gets id 4. When the texture cannot grow, the head stays put.
    const bool hasRoom = _headOfElements < static_cast<uint32_t>(_size * _size) || TryGrowSize();
    elementId = hasRoom ? _headOfElements++ : UINT32_MAX;
    return hasRoom;
}

Vector2Int RecolorTextureManager::CornerOf(uint32_t elementId) const {
    uint16_t column = 0, row = 0;
    Utility::MortonCodes2D::Decode(elementId, column, row);
    // Element 3 lies at column 1, row 1, so with 4 by 4 elements its corner is texel (4, 4).
    return Vector2Int(column, row) * _elementSize;
}

void RecolorTextureManager::GetElementOffset(uint32_t elementId, Vector2& offset, Vector2& size) const {
    const Vector2 pixelSize = 1.0f / Vector2(_texture->Size());
    offset = Vector2(CornerOf(elementId)) * pixelSize;
    size = Vector2(_elementSize) * pixelSize;
}

void RecolorTextureManager::SetColorsTo(uint32_t elementId, Vector2Int offset, Vector2Int size,
                                        std::span<const Color> colors) {
    const Vector2Int corner = CornerOf(elementId) + offset;
    _texture->SetPixels({corner.x, corner.y, size.x, size.y}, colors);
    _isDirty = true;
}

void RecolorTextureManager::SetColorTo(uint32_t elementId, Vector2Int pixel, Color color) {
    SetColorsTo(elementId, pixel, {1, 1}, {&color, 1});
}

void RecolorTextureManager::ApplyTextureChanges() {
    _texture->Apply();
    _isDirty = false;
}

RecolorUpdateManager& RecolorUpdateManager::Instance() {
    if (!_instance) CreateInstance();
    return *_instance;
}

void RecolorUpdateManager::CreateInstance() {
    if (_instance) Log::Warning("Instance already exist, this call replace current instance to new");
    // Cleared before the new component is added, or its OnEnable would find the old instance and
    // refuse to take over.
    _instance = {};
    const Ref<Node> node = Node::Create("RecolorUpdateManager");
    node->SetHidden(true);
    KeepAcrossScenes(*node);
    _instance = node->AddComponent<RecolorUpdateManager>();
}

void RecolorUpdateManager::RemoveManager(RecolorTextureManager& textureManager) {
    std::erase(_managers, Ref(&textureManager));
}

void RecolorUpdateManager::OnEnable() {
    if (_instance && _instance.Get() != this) return Log::Write(LogType::Warning, "Instance already exist", Name());
    _instance = this;
}

void RecolorUpdateManager::OnDisable() {
    // A rejected duplicate must not clear the reference to the instance in use.
    if (_instance.Get() == this) _instance = {};
}

void RecolorUpdateManager::OnLateUpdate() {
    for (const Ref<RecolorTextureManager>& manager : _managers) {
        if (manager && manager->IsDirty()) manager->ApplyTextureChanges();
    }
}

}
