// The decals of one match.
#pragma once

#include <map>
#include <memory>

#include "game/core/config/config.h"
#include "game/core/pooling/material_pool.h"
#include "game/presentation/i_decal_manager.h"
#include "game/settings/local/game_settings.h"
#include "platform/render/texture.h"

class GameContext;

namespace GameCore::DecalSystem::Impl {

// What decals get at one render quality. Initialize copies it into the manager, so a later change
// to the configuration does not reach decals.
struct DecalQualityOption {
    std::string DecalViewKey;  // blank: no decals at this quality
    // The quality's pool is built from this; decals receive what the pool rents out, not this
    // reference.
    Engine::Ref<Engine::Material> DecalMaterial;
    float LifeTime = 0;
    // At zero or below, the entity gets no fade-out duration at all.
    float FadeOutDuration = 0;

    STORED_FIELDS(DecalViewKey, DecalMaterial, LifeTime, FadeOutDuration)
};

// A sheet of the variants of one decal.
struct DecalTextureDetail {
    Engine::Ref<Engine::Texture> Texture;
    // Rows and Columns must both be at least 1, or Initialize throws. The defaults describe a
    // texture that is one single variant.
    int Rows = 1;
    int Columns = 1;

    STORED_FIELDS(Texture, Rows, Columns)
};

class DecalsConfiguration : public Configuration::GameConfigBase {
public:
    Engine::OrderedMap<GameSettings::GameQuality::RenderQualityLevel, DecalQualityOption> QualityToViewKey;
    // Keyed by name here but by the name's hash in the manager, so names must differ in their
    // hashes too.
    Engine::OrderedMap<std::string, DecalTextureDetail> Decals;

    STORED_FIELDS(QualityToViewKey, Decals)
};

// Holds the context and the settings manager by reference, so both have to outlive it. The quality
// is read anew at each Create, so a changed setting applies to the next decal, while existing ones
// keep the quality they were made with.
class DecalManager final : public IDecalManager, public Di::IInitializable {
public:
    DecalManager(Configuration::Config<DecalsConfiguration> config, GameContext& context,
                 GameSettings::IGameSettingsManager& gameSettingsManager)
        : _config(config), _context(context), _gameSettingsManager(gameSettingsManager) {}
    ~DecalManager() override;

    void Initialize() override;
    std::string ToString() const { return "DecalManager"; }

    void Create(uint32_t decalId, int decalVarianceIdx, Engine::Color decalColor, Engine::Vector3 position,
                Engine::Quaternion rotation, float scale) override;
    void Create(const std::string& decalKey, int decalVarianceIdx, Engine::Color decalColor, Engine::Vector3 position,
                Engine::Quaternion rotation, float scale) override;
    // True means that the quality has a pool, not that a material came out of it. Without a pool
    // the reference is emptied.
    bool RentMaterial(RenderQualityLevel quality, Engine::Ref<Engine::Material>& decalMaterial) override;
    void ReturnMaterial(RenderQualityLevel quality, const Engine::Ref<Engine::Material>& decalMaterial) override;
    // False, with the material untouched, when the material is missing or the id is unknown. An
    // index beyond the sheet, or below zero, wraps around.
    bool FillDecalTexture(const Engine::Ref<Engine::Material>& decalMaterial, uint32_t decalId,
                          int varianceIdx) const override;
    bool SetDecalColor(const Engine::Ref<Engine::Material>& decalMaterial, Engine::Color color) const override;

private:
    Configuration::Config<DecalsConfiguration> _config;
    GameContext& _context;
    GameSettings::IGameSettingsManager& _gameSettingsManager;

    // Both only for the qualities that have decals.
    std::map<RenderQualityLevel, DecalQualityOption> _options;
    std::map<RenderQualityLevel, Utility::Pooling::MaterialPool> _matPool;
    // By the hash of the decal's name, so both forms of Create end in the same lookup.
    std::map<uint32_t, DecalTextureDetail> _textures;
};

}
