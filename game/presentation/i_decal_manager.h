// Leaves marks on surfaces: bullet holes and footprints. Each is an entity with a pooled material that shows one tile
// of a sheet; the match's systems fade it, destroy it and give the material back.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/maths.h"
#include "platform/base/tracked.h"

namespace Engine {
class Material;
}

namespace GameCore::GameSettings::GameQuality {
enum class RenderQualityLevel : uint8_t;
}

namespace GameCore::DecalSystem {

class IDecalManager {
public:
    using RenderQualityLevel = GameSettings::GameQuality::RenderQualityLevel;

    virtual ~IDecalManager() = default;

    // The id is the hash key of the name. Nothing happens at a quality without decals.
    virtual void Create(uint32_t decalId, int decalVarianceIdx, Engine::Color decalColor, Engine::Vector3 position,
                        Engine::Quaternion rotation, float scale) = 0;
    virtual void Create(const std::string& decalKey, int decalVarianceIdx, Engine::Color decalColor,
                        Engine::Vector3 position, Engine::Quaternion rotation, float scale) = 0;
    virtual bool RentMaterial(RenderQualityLevel quality, Engine::Ref<Engine::Material>& decalMaterial) = 0;
    virtual void ReturnMaterial(RenderQualityLevel quality, const Engine::Ref<Engine::Material>& decalMaterial) = 0;
    // Tiles count from the bottom left, along the rows, and wrap.
    virtual bool FillDecalTexture(const Engine::Ref<Engine::Material>& decalMaterial, uint32_t decalId,
                                  int varianceIdx) const = 0;
    virtual bool SetDecalColor(const Engine::Ref<Engine::Material>& decalMaterial, Engine::Color color) const = 0;
};

}
