/*
 * Gives a renderer its colours through a rented element of a shared texture. OnEnable rents the
 * element and puts the shared material on the renderer, and RefreshBlock tells the shader where
 * the element lies. SetColor only records a colour in memory; OnLateUpdate writes what is pending
 * to the texture. ViewRecolorController holds observable colours and, while enabled, passes their
 * changes to SetColor, so it has to be enabled after the material controller has fixed its size.
 */
#include "game/ecs/entities/views/recolor/recolor_material_controller.h"

#include <map>

#include "game/ecs/entities/views/recolor/recolor_texture_manager.h"
#include "platform/assets/registry.h"
#include "platform/base/loop.h"
#include "platform/base/random.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace GameCore::Entities::Views::ReColor {

using namespace Engine;

namespace {

// A 16 by 16 block has 256 texels, just as many as a uint8_t colour index can tell apart.
constexpr int MaxBlockSide = 16;
constexpr int MostSingleWrites = 3;
const PropertyId RecolorTilingProp = Shader::PropertyToId("_RecolorTiling");

std::map<std::pair<int, int>, RecolorTextureManager> recolorTextureManagers;
const ResetHook resetTextureManagers([] { recolorTextureManagers.clear(); });

// Builds a manager only for a size not yet in the map; 2 by 4 and 4 by 2 are different keys. A map
// does not move its elements, so the reference outlasts later insertions.
RecolorTextureManager& TextureManagerOf(Vector2Int blockSize) {
    return recolorTextureManagers.try_emplace({blockSize.x, blockSize.y}, blockSize).first->second;
}

}

REGISTER_TYPE(RecolorMaterialController)
REGISTER_TYPE(ViewRecolorController)

void RecolorMaterialController::SetColor(uint8_t colorIdx, Color color) {
    if (colorIdx >= _size) throw IndexOutOfRangeError("The colour index lies outside the block");
    _colors[colorIdx] = color;
    _dirty[colorIdx] = true;
    ++_isDirty;
}

void RecolorMaterialController::ResetColors() {
    for (int index = 0; index < _size; ++index) SetColor(static_cast<uint8_t>(index), Color::Black());
}

void RecolorMaterialController::OnAwake() {
    if (!_renderer) _renderer = GetComponentInChildren<Renderer>();
}

void RecolorMaterialController::OnEnable() {
    const auto [shorter, longer] = std::minmax(_textureBlockSize.x, _textureBlockSize.y);
    if (shorter < 1 || longer > MaxBlockSide || !_renderer || _rentedElementId) return;
    PrepareColors();
    RecolorTextureManager& manager = TextureManagerOf(_fixedTextureSize);
    uint32_t elementId = 0;
    if (!manager.TryGetFreeElement(elementId)) return;
    _renderer->SetMaterial(manager.Material());
    _targetRecolorManager = manager;
    _rentedElementId = elementId;
    RefreshBlock();
    // Subscribed last: renting may itself enlarge the texture, and RefreshBlock needs the manager
    // and the element id, which are set only just before.
    manager.TextureResized.Add(this, &RecolorMaterialController::RefreshBlock);
}

void RecolorMaterialController::OnDisable() {
    const std::optional<uint32_t> elementId = std::exchange(_rentedElementId, {});
    if (!elementId || !_targetRecolorManager) return;
    _targetRecolorManager->TextureResized.Remove(this, &RecolorMaterialController::RefreshBlock);
    _targetRecolorManager->ReturnElement(*elementId);
}

void RecolorMaterialController::PrepareColors() {
    _fixedTextureSize = _textureBlockSize;
    _size = _fixedTextureSize.x * _fixedTextureSize.y;
    if (_clearColorOnEnable) _colors.clear();
    _colors.resize(static_cast<size_t>(_size));
    _dirty.resize(_colors.size());
}

// The element is new to it, or the texture is: either way none of the texels there are its own yet.
void RecolorMaterialController::RefreshBlock() {
    Vector2 offset, size;
    _targetRecolorManager->GetElementOffset(*_rentedElementId, offset, size);
    PropertyBlock block = _renderer->GetPropertyBlock();
    block.SetVector(RecolorTilingProp, {offset, size});
    _renderer->SetPropertyBlock(std::move(block));
    // Adding the whole size lifts the count above the limit in OnLateUpdate, so the full block is
    // written and the single flags need not be set.
    _isDirty += _size;
}

void RecolorMaterialController::OnLateUpdate() {
    if (_isDirty == 0 || !_rentedElementId) return;
    // A 4 by 4 block has the limit min(3, 8) = 3: up to three changes are written texel by texel,
    // a fourth sends the whole block. Repeated changes of one colour count each time.
    if (_isDirty > std::min(MostSingleWrites, _size / 2)) {
        _targetRecolorManager->SetColorsTo(*_rentedElementId, {0, 0}, _fixedTextureSize, _colors);
    } else {
        for (int index = 0; index < _size; ++index) {
            const Vector2Int pixel(index % _fixedTextureSize.x, index / _fixedTextureSize.x);
            if (_dirty[index]) _targetRecolorManager->SetColorTo(*_rentedElementId, pixel, _colors[index]);
        }
    }
    _dirty.assign(_dirty.size(), false);
    _isDirty = 0;
}

void ViewRecolorController::OnLoaded() {
    for (const Color color : _colours) AddColour(color);
}

void ViewRecolorController::AddColour(Color color) {
    // Held by pointer, so references given out by Colour stay valid when the vector grows.
    _properties.push_back(std::make_unique<Rx::ReactiveProperty<Color>>(color));
}

void ViewRecolorController::OnEnable() {
    if (!_viewRecolor) return;
    while (std::ssize(_properties) < _viewRecolor->MaxColours()) AddColour(Color::Black());
    for (int index = 0; index < _viewRecolor->MaxColours(); ++index) {
        _disposable.Add(_properties[index]->Subscribe(
            this, [this, index](Color color) { _viewRecolor->SetColor(static_cast<uint8_t>(index), color); }));
    }
}

void ViewRecolorController::RandomColors() {
    for (const auto& property : _properties) property->SetValue(GetRandomColor());
}

Color ViewRecolorController::GetRandomColor() {
    Random& random = Random::Shown();
    // Braces evaluate left to right, which function arguments do not promise, so the same random
    // sequence gives the same colour.
    const Vector4 draws{random.Value(), random.Value(), random.Value(), random.Value()};
    return Color::FromHsv(draws.x, draws.y, draws.z).WithAlpha(draws.w);
}

}
