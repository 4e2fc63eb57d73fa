// A map's stored navigation mesh, and the settings that it is baked with.
//
//     navMeshData: {scene: Harbour}
//
// The bytes are not content. The build bakes them from the scene's RecastMesh components into a file beside the
// program; when that file is missing, or the scene has changed since, they are baked on first use.
#pragma once

#include <string>
#include <vector>

#include "game/gameplay/bots/navigation/build_settings.h"
#include "platform/assets/asset.h"

namespace Plugins::RecastNavigation::Recast::Vessin {

struct BakeJob;

class RecastNavMeshSettings : public Engine::Asset {
public:
    NavMeshBuildSettings NavMeshSettings;
    NavAgentSettings AgentSettings;

    STORED_FIELDS(NavMeshSettings, AgentSettings)
};

class NavMeshData : public Engine::Asset {
public:
    // Those that content has named since the engine was reset.
    static std::vector<Engine::Ref<NavMeshData>> Loaded();

    const std::vector<uint8_t>& RawData();
    int64_t LasSaveTime() const { return _lastSaveTime; }
    void SetData(std::vector<uint8_t> rawData, int64_t lastSaveTime);

    // Writes the baked file, and gives its path.
    std::string Bake() const;

    STORED_FIELDS(_scene, _settings, _reachableFrom)
    void OnLoaded() override;

private:
    BakeJob Job() const;
    std::string BakedPath() const;

    std::string _scene;
    Engine::Ref<RecastNavMeshSettings> _settings;  // without it, the defaults
    // Only what can be walked to from these points is kept; without any, the largest connected area.
    std::vector<Engine::Vector3> _reachableFrom;

    std::vector<uint8_t> _rawData;
    int64_t _lastSaveTime = 0;
};

}
