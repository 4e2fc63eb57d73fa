/*
 * Compares and hashes build settings, and converts between world boxes and the tile grid. Equality
 * and hash both go through ComparedFields, so a field added there reaches both and they stay
 * consistent. The grid functions share TileCellSize as the tile edge, with tile (0, 0) starting at
 * the world's origin.
 */
#include "game/gameplay/bots/navigation/build_settings.h"

#include <array>
#include <bit>

namespace Plugins::RecastNavigation {
namespace {

std::array<uint32_t, 9> ComparedFields(const NavMeshBuildSettings& s) {
    // Negative and positive zero are equal but differ in their bits, so both become 0 here.
    const auto bits = [](auto field) { return field == 0 ? 0 : std::bit_cast<uint32_t>(field); };
    return {bits(s.CellHeight),
            bits(s.CellSize),
            bits(s.TileSize),
            bits(s.MinRegionArea),
            bits(s.RegionMergeArea),
            bits(s.MaxEdgeLen),
            bits(s.MaxEdgeError),
            bits(s.DetailSamplingDistance),
            bits(s.MaxDetailSamplingError)};
}

}

bool NavMeshBuildSettings::Equals(NavMeshBuildSettings other) const {
    return ComparedFields(*this) == ComparedFields(other);
}

int NavMeshBuildSettings::GetHashCode() const {
    uint32_t hash = 0;
    for (const uint32_t field : ComparedFields(*this)) hash = (hash * 397) ^ field;
    return static_cast<int>(hash);
}

int NavMeshBuildUtils::GetOverlappingTiles(const NavMeshBuildSettings& settings, const RecastTypes::BoundingBox& box,
                                           std::vector<TileCoord>& result) {
    const Engine::Vector2 min = XZ(box.Min) / settings.TileCellSize();
    const Engine::Vector2 max = XZ(box.Max) / settings.TileCellSize();
    const size_t before = result.size();
    // With the default edge of 19.2, a box from x = -1 to x = 20 covers columns -1, 0 and 1.
    // Rounding down keeps negative coordinates in the right tile.
    for (int z = Engine::FloorToInt(min.y); z < Engine::CeilToInt(max.y); ++z) {
        for (int x = Engine::FloorToInt(min.x); x < Engine::CeilToInt(max.x); ++x) result.emplace_back(x, z);
    }
    return static_cast<int>(result.size() - before);
}

void NavMeshBuildUtils::SnapBoundingBoxToCellHeight(const NavMeshBuildSettings& settings,
                                                    RecastTypes::BoundingBox& box) {
    // The box only grows: with cells of 0.2, a height range of 0.5 to 0.7 becomes 0.4 to 0.8.
    box.Min.y = std::floor(box.Min.y / settings.CellHeight) * settings.CellHeight;
    box.Max.y = std::ceil(box.Max.y / settings.CellHeight) * settings.CellHeight;
}

RecastTypes::BoundingBox NavMeshBuildUtils::CalculateTileBoundingBox(const NavMeshBuildSettings& settings,
                                                                     TileCoord tileCoord) {
    const float edge = settings.TileCellSize();
    const Engine::Vector2 min = Engine::Vector2(tileCoord) * edge;
    return {{min.x, -Engine::FloatMax, min.y}, {min.x + edge, Engine::FloatMax, min.y + edge}};
}

}
