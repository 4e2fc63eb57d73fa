/*
 * Packs the colours of many groups into one texture per layer and points each group's own material
 * at its block. Creating a group copies the base material, renting hands that copy out, and the
 * last renter to leave frees the blocks and destroys it. Setting colours takes a part from the
 * layer's partitioner, doubling the texture while there is no room, then writes the block and
 * adjusts scale, offset and keywords. The writes only mark the layer dirty; ApplyChanges must
 * follow. RecolorMaterialProvider holds the shared manager and creates it on first use.
 */
#include "game/presentation/recolor/recolor_manager.h"

#include "game/core/graphics/game_object_utility.h"
#include "game/core/text/hash_utility.h"
#include "platform/base/errors.h"
#include "platform/base/format.h"
#include "platform/base/loop.h"

namespace Utility::Graphics::Recolor {

using namespace Engine;

namespace {

// Around each block, so that bilinear sampling never reaches a neighbour.
constexpr int Border = 1;

std::unique_ptr<RecolorManager> sharedManager;
const ResetHook resetSharedManager([] { sharedManager.reset(); });

}

RecolorManager::RecolorManager(const Shader& shader) : _baseMaterial(Asset::Create<Material>(shader)) {}

uint32_t RecolorManager::TagToId(const std::string& targetKey) {
    return Cryptography::HashUtility::GetHashKeyCached(targetKey);
}

bool RecolorManager::CreateMaterialLayer(PropertyId shaderTexProp, PropertyId shaderTilingProp, TextureFormat texFormat,
                                         FilterMode filterMode, std::vector<std::string> shaderKeywords, int& layerId) {
    // A slot is free while its mask is None. The mask is the bit of the index, so slot 2 gets 4,
    // which is Layer3.
    const auto slot = std::ranges::find(_layers, MaterialLayer::None, &LayerData::LayerMask);
    layerId = slot == _layers.end() ? -1 : static_cast<int>(slot - _layers.begin());
    if (layerId < 0) return false;
    slot->LayerMask = static_cast<MaterialLayer>(1 << layerId);
    slot->ShaderTextureProperty = shaderTexProp;
    slot->ShaderTilingProperty = shaderTilingProp;
    slot->ShaderKeywords = std::move(shaderKeywords);
    slot->TextureGenerator = std::make_unique<TextureGenerator>(Vector2Int(DefaultChannelSize), texFormat, filterMode);
    // Partitioner and generator start at the same size and must stay equal, since a part taken
    // from one is written as a rectangle of the other.
    slot->Partitioner = std::make_unique<TexturePartitioner>(Vector2Int(DefaultChannelSize));
    return true;
}

bool RecolorManager::TryCreateColoredGroup(const std::string& groupTag, uint32_t& groupId) {
    // The id is filled in even when the group exists and the result is false, so callers can go on
    // to rent by it.
    groupId = TagToId(groupTag);
    return TryCreateColoredGroup(groupId);
}

bool RecolorManager::TryCreateColoredGroup(uint32_t groupId) {
    if (_coloredGroup.ContainsKey(groupId)) return false;
    // The copy carries the default values set on the base material so far. The group starts
    // without renters, so it stays until somebody has rented it and given it back.
    _coloredGroup.Add(groupId, {groupId, _baseMaterial->Copy(), {}, {}});
    return true;
}

bool RecolorManager::TryGetColoredGroup(const std::string& groupTag, Ref<Material>& material, const void* rentObject) {
    return TryGetColoredGroup(TagToId(groupTag), material, rentObject);
}

bool RecolorManager::TryGetColoredGroup(uint32_t groupId, Ref<Material>& material, const void* rentObject) {
    ColoredGroupData* group = _coloredGroup.Find(groupId);
    // Renters are a set of addresses: the same object renting twice gets false and an empty
    // material, and needs one return only.
    const bool rented = group && group->RentObjects.insert(rentObject).second;
    material = rented ? group->Material : Ref<Material>();
    return rented;
}

bool RecolorManager::TryRemoveColoredGroup(const std::string& groupTag, const void* rentObject) {
    return TryRemoveColoredGroup(TagToId(groupTag), rentObject);
}

bool RecolorManager::TryRemoveColoredGroup(uint32_t groupId, const void* rentObject) {
    ColoredGroupData* group = _coloredGroup.Find(groupId);
    if (!group || !group->RentObjects.erase(rentObject)) return false;
    if (!group->RentObjects.empty()) return true;
    // The blocks go back while the group still exists, because its rectangles are needed for that;
    // after the removal the pointer to it is no longer valid.
    for (int layerId = 0; layerId < MaxLayers; ++layerId) GiveTexturePart(*group, layerId);
    GameObjectUtility::SafeDestroy(group->Material);
    _coloredGroup.Remove(groupId);
    return true;
}

// Replaces the group's block in this layer. Arguments are checked first, so a throw leaves the old
// block in place. When the texture can't grow enough, the result is false and the group has no
// block left in this layer. More colours than the block needs are accepted and the rest ignored.
bool RecolorManager::SetLayerColors(uint32_t groupId, int layerId, Vector2Int blockSize,
                                    std::span<const Color> colors) {
    if (colors.empty()) return ResetLayerColors(groupId, layerId);
    ColoredGroupData* group = _coloredGroup.Find(groupId);
    if (!group) return false;
    // The product is taken in 64 bits so that a large block size can't overflow and pass the
    // check.
    if (blockSize.x < 1 || blockSize.y < 1 || std::ssize(colors) < int64_t{blockSize.x} * blockSize.y) {
        throw ArgumentError("The block is empty, or its colours do not fill it", "blockSize");
    }
    LayerData& layer = Layer(layerId);
    // Given back before the new part is taken, so its space can be used again. It also takes the
    // group out of the layer's set, which GrowLayerSize relies on.
    GiveTexturePart(*group, layerId);
    RectInt rect;
    // A block of 4 by 2 takes 6 by 4 texels with its border.
    const bool placed = TakeTexturePart(layerId, blockSize + 2 * Border, rect);
    if (placed) {
        group->LayerRects[layerId] = rect;
        layer.ColoredGroups.insert(groupId);
        WriteBlock(layer, rect, blockSize, colors);
        SetTileProperties(*group, layerId);
    }
    // Also needed when nothing was placed, since the old block is gone and its keywords may have
    // to go off.
    RefreshKeywords(*group, layer);
    return placed;
}

bool RecolorManager::ResetLayerColors(uint32_t groupId, int layerId) {
    ColoredGroupData* group = _coloredGroup.Find(groupId);
    if (!group) return false;
    const LayerData& layer = Layer(layerId);
    GiveTexturePart(*group, layerId);
    RefreshKeywords(*group, layer);
    return true;
}

void RecolorManager::ApplyChanges() {
    for (LayerData& layer : _layers) {
        // A free slot has no generator, but it is never marked dirty either, so none is called
        // through a null pointer.
        if (std::exchange(layer.IsDirty, false)) layer.TextureGenerator->ApplyChanges();
    }
}

void RecolorManager::SetMaterialDefaultValue(PropertyId propertyId, const Ref<Texture>& texture) {
    for (Material* material : AllMaterials()) material->SetTexture(propertyId, texture);
}

void RecolorManager::SetMaterialDefaultValue(PropertyId propertyId, const Ref<Texture>& texture, Vector2 offset,
                                             Vector2 scale) {
    for (Material* material : AllMaterials()) {
        material->SetTexture(propertyId, texture);
        material->SetTextureOffset(propertyId, offset);
        material->SetTextureScale(propertyId, scale);
    }
}

void RecolorManager::SetMaterialGroupSingle(PropertyId propertyId, float value) {
    for (Material* material : AllMaterials()) material->SetFloat(propertyId, value);
}

LayerData& RecolorManager::Layer(int layerId) {
    if (layerId < 0 || layerId >= MaxLayers || _layers[layerId].LayerMask == MaterialLayer::None) {
        throw ArgumentOutOfRangeError("There is no such material layer", "layerId");
    }
    return _layers[layerId];
}

bool RecolorManager::TakeTexturePart(int layerId, Vector2Int size, RectInt& rect) {
    // Sizes go from 16 to 32 to 64 and so on, until the part fits or the generator refuses to
    // grow.
    while (!_layers[layerId].Partitioner->TryTakePart(size, rect)) {
        if (!GrowLayerSize(layerId)) return false;
    }
    return true;
}

bool RecolorManager::GrowLayerSize(int layerId) {
    LayerData& layer = _layers[layerId];
    const Vector2Int doubled = layer.TextureGenerator->Size() * 2;
    // The generator goes first: if it refuses, the partitioner has not changed and the two sizes
    // still agree.
    if (!layer.TextureGenerator->Resize(doubled)) return false;
    layer.Partitioner->Resize(doubled);
    layer.IsDirty = true;
    // Doubling halves the size of a texel in texture coordinates: a block that began at 1/16 now
    // begins at 1/32, so each group in the layer needs a new scale and offset. Each group in this
    // set must have a rectangle here, since SetTileProperties reads it unchecked.
    for (const uint32_t groupId : layer.ColoredGroups) SetTileProperties(_coloredGroup[groupId], layerId);
    return true;
}

void RecolorManager::GiveTexturePart(ColoredGroupData& group, int layerId) {
    // Emptied in the same step, so a second call finds no rectangle and does nothing.
    const std::optional<RectInt> rect = std::exchange(group.LayerRects[layerId], {});
    if (!rect) return;
    _layers[layerId].ColoredGroups.erase(group.Id);
    if (!_layers[layerId].Partitioner->GivePart(*rect)) {
        throw InvalidOperationError(Format("Can't give part of texture by rect [{0}]", *rect));
    }
}

// Texture coordinates from 0 to 1 then cover the block without its border.
void RecolorManager::SetTileProperties(const ColoredGroupData& group, int layerId) {
    const LayerData& layer = _layers[layerId];
    const auto [x, y, width, height] = *group.LayerRects[layerId];
    const Vector2 texel = layer.TextureGenerator->TexelSize();
    group.Material->SetTexture(layer.ShaderTextureProperty, layer.TextureGenerator->Texture());
    // For a 4 by 2 block whose part starts at 0, 0 of a 16 by 16 texture, the scale is 0.25 by
    // 0.125 and the offset 1/16 on both axes.
    group.Material->SetTextureScale(layer.ShaderTextureProperty,
                                    texel * Vector2(width - 2 * Border, height - 2 * Border));
    group.Material->SetTextureOffset(layer.ShaderTextureProperty, texel * Vector2(x + Border, y + Border));
}

// The border repeats the opposite edge, as if the block were a texture that wraps.
void RecolorManager::WriteBlock(LayerData& layer, RectInt rect, Vector2Int blockSize, std::span<const Color> colors) {
    _colorBuffer.clear();
    for (int y = 0; y < rect.height; ++y) {
        for (int x = 0; x < rect.width; ++x) {
            // The block size is added to keep the remainder from being negative. With a width of
            // 4, x = 0 reads column 3, x = 1 to 4 read columns 0 to 3, and x = 5 reads column 0
            // again.
            const Vector2Int cell = (Vector2Int(x, y) - Border + blockSize) % blockSize;
            _colorBuffer.push_back(colors[MapIdx(cell.x, cell.y, blockSize)]);
        }
    }
    layer.TextureGenerator->FillRect(rect, _colorBuffer);
    layer.IsDirty = true;
}

// A keyword that several layers share stays on while the group uses any of them.
void RecolorManager::RefreshKeywords(const ColoredGroupData& group, const LayerData& changed) const {
    // All of the changed layer's keywords go off first, then those of each layer with a block go
    // on again. The rectangles must be up to date before this runs.
    for (const std::string& keyword : changed.ShaderKeywords) group.Material->DisableKeyword(keyword);
    for (int layerId = 0; layerId < MaxLayers; ++layerId) {
        if (!group.LayerRects[layerId]) continue;
        for (const std::string& keyword : _layers[layerId].ShaderKeywords) group.Material->EnableKeyword(keyword);
    }
}

std::vector<Material*> RecolorManager::AllMaterials() {
    // The base material comes along so that groups created later copy the new value too. The
    // pointers hold only until a group is added or removed.
    std::vector<Material*> materials{&*_baseMaterial};
    for (const ColoredGroupData& group : _coloredGroup.Values()) materials.push_back(&*group.Material);
    return materials;
}

bool RecolorMaterialProvider::Initialized() { return sharedManager != nullptr; }

RecolorManager& RecolorMaterialProvider::InitRecolor() {
    if (sharedManager) return *sharedManager;
    sharedManager = std::make_unique<RecolorManager>(Shader::Get(ShaderName));
    const auto addLayer = [](PropertyId texture, PropertyId tiling, TextureFormat format, FilterMode filter,
                             std::vector<std::string> keywords) {
        int layerId = 0;
        // Each layer has this keyword, so it is on while a group has a block in at least one of
        // them.
        keywords.insert(keywords.begin(), "_ClippingMapEnabled");
        sharedManager->CreateMaterialLayer(texture, tiling, format, filter, std::move(keywords), layerId);
    };
    // In the order of their ids.
    addLayer(AlbedoTexProperty, AlbedoTileProperty, TextureFormat::Rgb8, FilterMode::Bilinear, {});
    addLayer(AlphaTexProperty, AlphaTileProperty, TextureFormat::Alpha8, FilterMode::Bilinear,
             {"_AlphaClippingEnabled"});
    addLayer(EmissionTexProperty, EmissionTileProperty, TextureFormat::Rgb8, FilterMode::Bilinear, {});
    addLayer(PannerTexProperty, PannerTileProperty, TextureFormat::Rgb8, FilterMode::Point,
             {"_PannerAnimationSupport"});
    return *sharedManager;
}

void RecolorMaterialProvider::SetClipping(const Ref<Texture>& texture, float textureScale, float threshold) {
    Instance().SetMaterialDefaultValue(ClippingTexturePropId, texture);
    Instance().SetMaterialGroupSingle(ClippingTextureScalePropId, textureScale);
    Instance().SetMaterialGroupSingle(ClippingThresholdPropId, threshold);
}

}
