// Every coloured group has a material of its own, but all share one small texture for each layer of that material. A
// group's colours are a block of the texture, which its material selects by scale and offset.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "game/collections/custom_dictionary.h"
#include "game/presentation/recolor/texture_generator.h"
#include "game/presentation/recolor/texture_partitioner.h"
#include "platform/render/material.h"

namespace Utility::Graphics::Recolor {

enum class MaterialLayer : uint8_t {
    None = 0,
    Layer1 = 1,
    Layer2 = 2,
    Layer3 = 4,
    Layer4 = 8,
    Layer5 = 16,
    Layer6 = 32,
    Layer7 = 64,
    Layer8 = 128
};

enum class ChannelIds : uint8_t { None = 0, Albedo = 1, Alpha = 2, Emission = 4, Panner = 8, All = 255 };
constexpr ChannelIds operator|(ChannelIds a, ChannelIds b) {
    return static_cast<ChannelIds>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasChannel(ChannelIds channels, ChannelIds channel) { return (channels | channel) == channels; }

struct LayerData {
    MaterialLayer LayerMask = MaterialLayer::None;  // None: the slot is free
    Engine::PropertyId ShaderTextureProperty = 0;
    Engine::PropertyId ShaderTilingProperty = 0;
    std::vector<std::string> ShaderKeywords;  // on while a group has a block here
    std::unique_ptr<ITextureGenerator> TextureGenerator;
    std::unique_ptr<ITexturePartitioner> Partitioner;
    std::set<uint32_t> ColoredGroups;
    bool IsDirty = false;
};

struct ColoredGroupData {
    uint32_t Id = 0;
    Engine::Ref<Engine::Material> Material;
    std::array<std::optional<Engine::RectInt>, 8> LayerRects;  // with their borders
    std::set<const void*> RentObjects;

    bool operator==(const ColoredGroupData&) const = default;
};

class RecolorManager {
public:
    static constexpr int DefaultChannelSize = 16;
    static constexpr int MaxLayers = 8;

    explicit RecolorManager(const Engine::Shader& shader);

    static uint32_t TagToId(const std::string& targetKey);

    // False, and -1, when all slots are taken.
    bool CreateMaterialLayer(Engine::PropertyId shaderTexProp, Engine::PropertyId shaderTilingProp,
                             Engine::TextureFormat texFormat, Engine::FilterMode filterMode,
                             std::vector<std::string> shaderKeywords, int& layerId);

    // False when the group exists already.
    bool TryCreateColoredGroup(const std::string& groupTag, uint32_t& groupId);
    bool TryCreateColoredGroup(uint32_t groupId);
    // Rents the group's material; false for an unknown group, and for a renter that holds it already.
    bool TryGetColoredGroup(const std::string& groupTag, Engine::Ref<Engine::Material>& material,
                            const void* rentObject);
    bool TryGetColoredGroup(uint32_t groupId, Engine::Ref<Engine::Material>& material, const void* rentObject);
    // Ends a rent. The group goes with its last renter.
    bool TryRemoveColoredGroup(const std::string& groupTag, const void* rentObject);
    bool TryRemoveColoredGroup(uint32_t groupId, const void* rentObject);

    // Row by row. No colours at all is a reset. Nothing shows before ApplyChanges.
    bool SetLayerColors(uint32_t groupId, int layerId, Engine::Vector2Int blockSize,
                        std::span<const Engine::Color> colors);
    bool ResetLayerColors(uint32_t groupId, int layerId);
    void ApplyChanges();

    // For every group's material, now and later.
    void SetMaterialDefaultValue(Engine::PropertyId propertyId, const Engine::Ref<Engine::Texture>& texture);
    void SetMaterialDefaultValue(Engine::PropertyId propertyId, const Engine::Ref<Engine::Texture>& texture,
                                 Engine::Vector2 offset, Engine::Vector2 scale);
    void SetMaterialGroupSingle(Engine::PropertyId propertyId, float value);

private:
    static int MapIdx(int x, int y, Engine::Vector2Int size) { return x + y * size.x; }

    LayerData& Layer(int layerId);
    bool TakeTexturePart(int layerId, Engine::Vector2Int size, Engine::RectInt& rect);
    bool GrowLayerSize(int layerId);
    void GiveTexturePart(ColoredGroupData& group, int layerId);
    void SetTileProperties(const ColoredGroupData& group, int layerId);
    void WriteBlock(LayerData& layer, Engine::RectInt rect, Engine::Vector2Int blockSize,
                    std::span<const Engine::Color> colors);
    void RefreshKeywords(const ColoredGroupData& group, const LayerData& changed) const;
    std::vector<Engine::Material*> AllMaterials();

    std::array<LayerData, MaxLayers> _layers;
    Collections::CustomDictionary<uint32_t, ColoredGroupData> _coloredGroup;
    Engine::Ref<Engine::Material> _baseMaterial;
    std::vector<Engine::Color> _colorBuffer;
};

// The game's one manager, with the four layers of the recolour shader.
class RecolorMaterialProvider {
public:
    static constexpr const char* ShaderName = "Quarnwell/DefaultLit";
    static constexpr int AlbedoGroupId = 0;
    static constexpr int AlphaGroupId = 1;
    static constexpr int EmissionGroupId = 2;
    static constexpr int PannerGroupId = 3;

    static inline const Engine::PropertyId AlbedoTexProperty = Engine::Shader::PropertyToId("_BaseMap");
    static inline const Engine::PropertyId AlbedoTileProperty = Engine::Shader::PropertyToId("_BaseMap_ST");
    static inline const Engine::PropertyId AlphaTexProperty = Engine::Shader::PropertyToId("_AlphaMap");
    static inline const Engine::PropertyId AlphaTileProperty = Engine::Shader::PropertyToId("_AlphaMap_ST");
    static inline const Engine::PropertyId EmissionTexProperty = Engine::Shader::PropertyToId("_EmissionMap");
    static inline const Engine::PropertyId EmissionTileProperty = Engine::Shader::PropertyToId("_EmissionMap_ST");
    static inline const Engine::PropertyId PannerTexProperty = Engine::Shader::PropertyToId("_PannerMap");
    static inline const Engine::PropertyId PannerTileProperty = Engine::Shader::PropertyToId("_PannerMap_ST");
    static inline const Engine::PropertyId ClippingTexturePropId = Engine::Shader::PropertyToId("_ClippingTexture");
    static inline const Engine::PropertyId ClippingTextureScalePropId =
        Engine::Shader::PropertyToId("_ClippingTextureScale");
    static inline const Engine::PropertyId ClippingThresholdPropId = Engine::Shader::PropertyToId("_ClippingThreshold");

    static bool Initialized();
    static RecolorManager& Instance() { return InitRecolor(); }
    static RecolorManager& InitRecolor();
    static void SetClipping(const Engine::Ref<Engine::Texture>& texture, float textureScale, float threshold);
};

}
