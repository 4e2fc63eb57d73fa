/*
 * Supplies the bytes of a map's navigation mesh, either from a baked file or by building them from
 * the scene. RawData and Bake share the same path: Job collects the inputs, FingerprintOf hashes
 * them and BakeBytes builds the mesh. The baked file is the fingerprint followed by the mesh, and
 * RawData accepts it when that fingerprint matches the current inputs.
 */
#include "game/gameplay/bots/navigation/nav_mesh_data.h"

#include "game/gameplay/bots/navigation/navigation.h"
#include "game/gameplay/bots/navigation/recast_builder.h"
#include "game/gameplay/bots/navigation/recast_navigation.h"
#include "game/gameplay/bots/navigation/triangle_collectors.h"
#include "platform/assets/content.h"
#include "platform/assets/registry.h"
#include "platform/base/digest.h"
#include "platform/base/files.h"
#include "platform/base/loop.h"

namespace Plugins::RecastNavigation::Recast::Vessin {

// Everything that decides a baked mesh.
struct BakeJob {
    TriangleCollectors::CollectedTriangles Triangles;
    NavMeshBuildSettings Settings;
    NavAgentSettings Agent;
    std::vector<Engine::Vector3> Seeds;
};

namespace {

// OnLoaded adds to this list, and the reset hook empties it so that assets of an earlier run are
// not reported.
std::vector<Engine::Ref<NavMeshData>> loadedNavMeshes;
const Engine::ResetHook forgetNavMeshes([] { loadedNavMeshes.clear(); });

// Reads the scene's template, so that none of its components has to wake.
TriangleCollectors::CollectedTriangles TrianglesOfScene(const std::string& scene) {
    const auto root = Engine::Content::Load<Engine::Node>("scenes/" + scene);
    if (!root) throw Engine::ContentError("There is no scene \"" + scene + "\" to bake a navigation mesh from");
    TriangleCollectors::CollectedTriangles triangles;
    for (const auto& source : root->GetComponentsInChildren<TriangleCollectors::RecastMesh>()) {
        TriangleCollectors::TriangleCollector::Append(*source, triangles);
    }
    if (!triangles.BoundingBox.IsValid()) throw Engine::ContentError("The scene \"" + scene + "\" has no RecastMesh");
    return triangles;
}

// Each member of BakeJob has to be added here, or a change to it would leave an outdated file
// accepted. Items are hashed as raw memory, so they must stay plain values without pointers.
std::string FingerprintOf(const BakeJob& job) {
    std::vector<uint8_t> bytes;
    const auto add = [&](const auto* items, size_t count) {
        bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(items),
                     reinterpret_cast<const uint8_t*>(items + count));
    };
    add(job.Triangles.Vertices.data(), job.Triangles.Vertices.size());
    add(job.Triangles.Indices.data(), job.Triangles.Indices.size());
    add(job.Triangles.Areas.data(), job.Triangles.Areas.size());
    add(job.Seeds.data(), job.Seeds.size());
    add(&job.Settings, 1);
    add(&job.Agent, 1);
    const auto digest = Engine::Sha256(bytes);
    return {digest.begin(), digest.end()};
}

std::vector<uint8_t> BakeBytes(const BakeJob& job) {
    const auto& triangles = job.Triangles;
    RecastBuilderInput input;
    input.Append(triangles.Vertices, triangles.TotalVertices(), triangles.Indices, triangles.Areas,
                 triangles.TotalTriangle());
    RecastBuilder builder(job.Settings, job.Agent);
    if (!builder.BuildAllFromSingleInput(input)) {
        throw Engine::ContentError("A navigation mesh cannot be baked: " + builder.BuildResult.ToString());
    }

    RecastNavigation navigation(static_cast<float>(job.Settings.TileSize), job.Settings.CellSize);
    for (const auto& tile : builder.Tiles().Values()) {
        // A null tile marks a coordinate without mesh data, so there is nothing to add.
        if (tile) navigation.AddOrReplaceTile(tile->Data);
    }
    // This has to follow the last tile, since a walkable route may cross several tiles, and come
    // before saving so that the stored bytes carry the result.
    Navigation::NavMesh::CloseUnreachable(navigation.NavigationPtr(), job.Seeds);
    return navigation.SaveNavMesh();
}

}

REGISTER_TYPE(RecastNavMeshSettings)
REGISTER_TYPE(NavMeshData)

std::vector<Engine::Ref<NavMeshData>> NavMeshData::Loaded() { return loadedNavMeshes; }

void NavMeshData::OnLoaded() { loadedNavMeshes.emplace_back(this); }

// The first call does the work and later ones return the kept bytes. Without a scene, it returns
// what SetData stored, or nothing. The scene's triangles are collected even when a baked file
// exists, because its fingerprint can't be checked without them.
const std::vector<uint8_t>& NavMeshData::RawData() {
    if (!_rawData.empty() || _scene.empty()) return _rawData;
    const BakeJob job = Job();
    const std::string fingerprint = FingerprintOf(job);
    // A missing file reads as an empty string, which fails the fingerprint test and leads to a
    // bake.
    const std::string baked = Engine::ReadFile(BakedPath()).value_or("");
    if (baked.starts_with(fingerprint)) {
        _rawData.assign(baked.begin() + std::ssize(fingerprint), baked.end());
    } else {
        SetData(BakeBytes(job), Engine::Time::UtcMilliseconds());
    }
    return _rawData;
}

// Bytes set here take precedence over the scene, as RawData bakes only while it holds none.
void NavMeshData::SetData(std::vector<uint8_t> rawData, int64_t lastSaveTime) {
    _rawData = std::move(rawData);
    _lastSaveTime = lastSaveTime;
}

std::string NavMeshData::Bake() const {
    // One job feeds both the mesh and the fingerprint, so the file's two parts describe the same
    // inputs.
    const BakeJob job = Job();
    const std::vector<uint8_t> bytes = BakeBytes(job);
    Engine::WriteFile(BakedPath(), FingerprintOf(job) + std::string(bytes.begin(), bytes.end()));
    return BakedPath();
}

// Loads the scene and collects its triangles on each call, so callers keep the result instead of
// asking twice.
BakeJob NavMeshData::Job() const {
    if (!_settings) return {TrianglesOfScene(_scene), {}, {}, _reachableFrom};
    return {TrianglesOfScene(_scene), _settings->NavMeshSettings, _settings->AgentSettings, _reachableFrom};
}

std::string NavMeshData::BakedPath() const { return Engine::ProgramFolder() + "/navigation/" + _scene + ".navmesh"; }

}
