// What stands behind a mesh handle. For this folder only.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "platform/base/prefetch.h"
#include "platform/navigation/library.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace Engine::Navigation {

inline constexpr uint16_t WalkableFlag = 1;

// Answers that depend only on the mesh, kept until the mesh changes. Bots ask the same question several times in a
// step (three rays from where they stand) and again in the next step while they stand still.
class MeshMemo {
public:
    // Null when the question has not been asked since the mesh last changed.
    const PolyPosition* FindNearest(glm::vec3 position, glm::vec3 extents) const {
        const Nearest& slot = _nearest[SlotOf(position, extents)];
        return slot.Known && Same(slot.Position, position) && Same(slot.Extents, extents) ? &slot.Found : nullptr;
    }
    void KeepNearest(glm::vec3 position, glm::vec3 extents, PolyPosition found) {
        _nearest[SlotOf(position, extents)] = {true, position, extents, found};
    }
    // Where the answers lie: a question's hash puts it anywhere among them, so that each lookup in a cold memo waits
    // for a line of its own unless they are asked for together.
    std::span<const std::byte> NearestBytes() const { return std::as_bytes(std::span(_nearest)); }

    // The open polygons with their areas, in the order in which the mesh lists them; empty until filled.
    std::vector<std::pair<uint32_t, float>>& OpenAreas() { return _openAreas; }

    // The box of each polygon of a tile that a search for the nearest polygon may give, in the tile's order, so that
    // such a search reads one short list instead of every polygon and its corners. Not yet filled while `Filled` is
    // false.
    struct PolygonBox {
        glm::vec3 Min, Max;
        uint32_t Index;
    };
    struct TileBoxes {
        bool Filled = false;
        std::vector<PolygonBox> Boxes;
    };
    TileBoxes& BoxesOfTile(int tileIndex) {
        if (static_cast<size_t>(tileIndex) >= _tileBoxes.size()) _tileBoxes.resize(tileIndex + 1);
        return _tileBoxes[tileIndex];
    }

    // Room for the polygons that one search for the nearest has to weigh.
    struct Candidate {
        uint32_t Poly;
        float Climb;
        // The least square distance that the polygon can be from the point; 0 when the point may lie over it.
        float Floor;
    };
    std::vector<Candidate>& Candidates() { return _candidates; }

    // The blocks that the mesh's queries read, with their sizes: each filled tile's record and data, in the mesh's
    // order. Not yet listed while `BlocksListed` is false.
    bool BlocksListed = false;
    std::vector<std::pair<const void*, size_t>>& Blocks() { return _blocks; }
    const std::vector<TileBoxes>& AllTileBoxes() const { return _tileBoxes; }

    void Forget() {
        _nearest = {};
        _openAreas.clear();
        _tileBoxes.clear();
        _blocks.clear();
        BlocksListed = false;
    }

private:
    struct Nearest {
        bool Known = false;
        glm::vec3 Position{}, Extents{};
        PolyPosition Found;
    };
    static constexpr size_t NearestSlots = 64;

    // Bit for bit, so that a memo never stands in for a question that differs in the last place.
    static bool Same(glm::vec3 a, glm::vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }
    static size_t SlotOf(glm::vec3 position, glm::vec3 extents) {
        uint32_t bits[6];
        std::memcpy(bits, &position, sizeof position);
        std::memcpy(bits + 3, &extents, sizeof extents);
        uint32_t hash = 2166136261u;
        for (const uint32_t word : bits) hash = (hash ^ word) * 16777619u;
        return (hash ^ (hash >> 16)) % NearestSlots;
    }

    std::array<Nearest, NearestSlots> _nearest{};
    std::vector<std::pair<uint32_t, float>> _openAreas;
    std::vector<TileBoxes> _tileBoxes;
    std::vector<Candidate> _candidates;
    std::vector<std::pair<const void*, size_t>> _blocks;
};

// Copies share the mesh, its query and its memo; whatever changes the mesh must call `Memo->Forget()`.
struct Mesh {
    std::shared_ptr<dtNavMesh> Tiles;
    std::shared_ptr<dtNavMeshQuery> Query;
    std::shared_ptr<MeshMemo> Memo = std::make_shared<MeshMemo>();
};

// Asks for every line of the mesh's tiles and of the boxes kept for them.
void PrefetchMesh(const Mesh& mesh);

// Asks for every line of a block, four lines a turn: the blocks are long, so that the loop would otherwise cost more
// instructions than the asking.
inline void PrefetchBlock(const void* first, size_t bytes) {
    if (bytes == 0) return;
    const char* const start = static_cast<const char*>(first);
    constexpr size_t Turn = 4 * CacheLineBytes;
    size_t offset = 0;
    for (; offset + Turn <= bytes; offset += Turn) {
        PrefetchLine(start + offset);
        PrefetchLine(start + offset + CacheLineBytes);
        PrefetchLine(start + offset + 2 * CacheLineBytes);
        PrefetchLine(start + offset + 3 * CacheLineBytes);
    }
    for (; offset < bytes; offset += CacheLineBytes) PrefetchLine(start + offset);
    PrefetchLine(start + bytes - 1);
}

// Lets every open polygon through.
const dtQueryFilter* DefaultFilter();

inline bool IsFinitePoint(glm::vec3 point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

}
