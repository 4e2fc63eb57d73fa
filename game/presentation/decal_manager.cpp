/*
 * Turns a request for a decal into an entity with a pooled material, one tile of a texture sheet
 * and a limited lifetime. Initialize sorts the configuration into options and material pools by
 * render quality and textures by hashed name, so it has to run before Create, which looks all
 * three up. The entity carries both its material and the quality it was rented for, the pair that
 * ReturnMaterial needs to put the material back into the right pool.
 */
#include "game/presentation/decal_manager.h"

#include "game/core/text/hash_utility.h"
#include "game/ecs/model/game/game_context.h"
#include "platform/assets/registry.h"
#include "platform/base/audience.h"
#include "platform/base/text.h"
#include "platform/render/material.h"

namespace GameCore::DecalSystem::Impl {

using namespace Engine;
using Utility::Cryptography::HashUtility;

REGISTER_TYPE(DecalsConfiguration)

// Materials belong to the engine, and would pile up from match to match.
DecalManager::~DecalManager() {
    for (auto& [quality, pool] : _matPool) pool.Dispose();
}

void DecalManager::Initialize() {
    for (const auto& [quality, option] : _config->QualityToViewKey) {
        // Leaves the quality out of both maps, which is how Create later knows to make nothing.
        if (IsBlank(option.DecalViewKey)) continue;
        _options[quality] = option;
        _matPool.try_emplace(quality, option.DecalMaterial);
    }
    for (const auto& [name, sheet] : _config->Decals) {
        // FillDecalTexture divides by both numbers and takes a remainder by their product, so zero
        // must not get past here.
        if (sheet.Rows < 1 || sheet.Columns < 1) throw InvalidDataError("The sheet of decal " + name + " has no tiles");
        // Lookups go by hash alone, so two names with one hash could not be told apart; loading
        // fails rather than show the wrong decal.
        if (!_textures.emplace(HashUtility::GetHashKeyCached(name), sheet).second) {
            throw InvalidDataError("Decal " + name + " has the same key as another");
        }
    }
}

void DecalManager::Create(uint32_t decalId, int decalVarianceIdx, Color decalColor, Vector3 position,
                          Quaternion rotation, float scale) {
    const RenderQualityLevel quality = _gameSettingsManager.CurrentRenderQualityLevel();
    // Initialize fills _matPool and _options for the same qualities, so this test also covers the
    // at() further down, which would otherwise throw.
    if (!_matPool.contains(quality)) return;
    // Only a picture shows a decal, so none is made while nothing is drawn, though it keeps the place of one among the
    // entities' indices.
    if (!Audience::Drawn()) return _context.PassCreationIndex();
    Ref<Material> material;
    // The result can be ignored, as the pool is known to exist. The material itself may still be
    // empty, and the entity is then made without texture or colour being set.
    RentMaterial(quality, material);
    GameEntity& decal = _context.CreateEntity();
    decal.SetIsDecal(true);
    decal.AddQuality(quality);
    decal.AddMaterial(material);
    decal.AddColor(decalColor);
    decal.AddScaleMultiplier(scale);
    if (material) {
        FillDecalTexture(material, decalId, decalVarianceIdx);
        SetDecalColor(material, decalColor);
    }

    const DecalQualityOption& option = _options.at(quality);
    decal.AddViewKey(option.DecalViewKey);
    decal.AddPosition(position);
    decal.AddRotation(rotation);
    decal.AddLifetimeLimit(option.LifeTime);
    if (option.FadeOutDuration > 0) decal.AddFadeOutDuration(option.FadeOutDuration);
}

void DecalManager::Create(const std::string& decalKey, int decalVarianceIdx, Color decalColor, Vector3 position,
                          Quaternion rotation, float scale) {
    // Has to be the same hash that Initialize used for the names, or the texture would not be
    // found.
    Create(HashUtility::GetHashKeyCached(decalKey), decalVarianceIdx, decalColor, position, rotation, scale);
}

bool DecalManager::RentMaterial(RenderQualityLevel quality, Ref<Material>& decalMaterial) {
    const auto pool = _matPool.find(quality);
    decalMaterial = pool == _matPool.end() ? Ref<Material>() : pool->second.Rent();
    return pool != _matPool.end();
}

void DecalManager::ReturnMaterial(RenderQualityLevel quality, const Ref<Material>& decalMaterial) {
    if (!decalMaterial) return;
    // A material whose quality has no pool is left to its remaining holders.
    if (const auto pool = _matPool.find(quality); pool != _matPool.end()) pool->second.Return(decalMaterial);
}

bool DecalManager::FillDecalTexture(const Ref<Material>& decalMaterial, uint32_t decalId, int varianceIdx) const {
    const auto found = _textures.find(decalId);
    if (!decalMaterial || found == _textures.end()) return false;
    const DecalTextureDetail& sheet = found->second;
    const int count = sheet.Rows * sheet.Columns;
    // In C++ the remainder of a negative number is not positive, hence the added count: on a sheet
    // of 6 tiles, -1 becomes 5 and 7 becomes 1.
    const int variant = (varianceIdx % count + count) % count;
    const Vector2 tile = 1.0f / Vector2(sheet.Columns, sheet.Rows);
    // On a sheet of 2 rows and 3 columns a tile is 1/3 by 1/2; variant 5 is column 2 of row 1, at
    // offset (2/3, 1/2).
    decalMaterial->SetTextureOffset(Material::MainTextureId(),
                                    tile * Vector2(variant % sheet.Columns, variant / sheet.Columns));
    decalMaterial->SetTextureScale(Material::MainTextureId(), tile);
    decalMaterial->SetMainTexture(sheet.Texture);
    return true;
}

bool DecalManager::SetDecalColor(const Ref<Material>& decalMaterial, Color color) const {
    if (decalMaterial) decalMaterial->SetMainColor(color);
    return static_cast<bool>(decalMaterial);
}

}
