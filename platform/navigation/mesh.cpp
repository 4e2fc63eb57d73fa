/*
 * Creates navigation meshes, takes tiles in and out of them, and saves and loads them as a header
 * followed by the tiles' bytes. Loading puts each tile through the same check as adding a single
 * one. Adding and removing first make the mesh's memo forget, because it keeps raw pointers into
 * tile memory that Detour may free.
 */
#include "platform/navigation/mesh.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cstring>
#include <utility>
#include <vector>

#include "platform/navigation/tile_bytes.h"

namespace Engine::Navigation {
namespace {

// A polygon reference has 22 bits to share between the tile and the polygon in it.
constexpr int MaxTiles = 1 << 10;
// The two limits use 10 and 12 of the 22 bits, so raising one means lowering the other.
constexpr int MaxPolygonsPerTile = 1 << 12;
constexpr int MaxSearchNodes = 2048;

// A saved mesh is this header, then its tiles back to back.
struct SaveHeader {
    // The struct is copied to and from the file as it lies in memory, 16 bytes, so changing a
    // field changes the format.
    char Magic[4] = {'S', 'N', 'A', 'V'};
    int32_t Version = 1;
    float TileEdge = 0;
    int32_t TileCount = 0;
};

std::vector<const dtMeshTile*> FilledTiles(const dtNavMesh& mesh) {
    std::vector<const dtMeshTile*> tiles;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        // A slot without a header holds no tile.
        if (mesh.getTile(i)->header) tiles.push_back(mesh.getTile(i));
    }
    return tiles;
}

// The number of bytes taken, or 0 when the tile is refused.
size_t AddCheckedTile(Mesh& mesh, std::span<const uint8_t> bytes) {
    const size_t size = CheckedTileSize(bytes);
    if (size == 0) return 0;
    // On success Detour owns the bytes and later releases them with dtFree, so they must come from
    // dtAlloc. Until then the pointer here owns them, and each refusal frees the copy.
    std::unique_ptr<void, void (*)(void*)> copy(dtAlloc(size, DT_ALLOC_PERM), dtFree);
    std::memcpy(copy.get(), bytes.data(), size);
    // More polygons than this would not fit in the polygon bits of a reference.
    if (static_cast<const dtMeshHeader*>(copy.get())->polyCount > MaxPolygonsPerTile) return 0;

    auto* data = static_cast<unsigned char*>(copy.get());
    mesh.Memo->Forget();
    if (dtStatusFailed(mesh.Tiles->addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) return 0;
    copy.release();
    return size;
}

}

const dtQueryFilter* DefaultFilter() {
    static const dtQueryFilter filter;
    return &filter;
}

void PrefetchMesh(const Mesh& mesh) {
    auto& blocks = mesh.Memo->Blocks();
    // The exchange sets the flag while testing it, so the tiles are walked once and later calls
    // reuse the list.
    if (!std::exchange(mesh.Memo->BlocksListed, true)) {
        for (const dtMeshTile* tile : FilledTiles(*mesh.Tiles)) {
            blocks.emplace_back(tile, sizeof *tile);
            blocks.emplace_back(tile->data, tile->dataSize);
        }
    }
    for (const auto& [first, bytes] : blocks) PrefetchBlock(first, bytes);
    PrefetchBlock(mesh.Memo->NearestBytes().data(), mesh.Memo->NearestBytes().size());
    for (const MeshMemo::TileBoxes& boxes : mesh.Memo->AllTileBoxes())
        PrefetchBlock(boxes.Boxes.data(), boxes.Boxes.size() * sizeof(MeshMemo::PolygonBox));
}

Mesh* rcNavigationCreateNavmesh(float tileEdge) {
    if (!std::isfinite(tileEdge) || tileEdge <= 0) return nullptr;
    // The grid starts at the origin: with an edge of 10, tile 2 covers 20 to 30 along its axis.
    const dtNavMeshParams params{{0, 0, 0}, tileEdge, tileEdge, MaxTiles, MaxPolygonsPerTile};
    // Held by value until both parts are ready, so a failed init frees whatever was allocated.
    Mesh mesh{{dtAllocNavMesh(), dtFreeNavMesh}, {dtAllocNavMeshQuery(), dtFreeNavMeshQuery}};
    if (dtStatusFailed(mesh.Tiles->init(&params))) return nullptr;
    if (dtStatusFailed(mesh.Query->init(mesh.Tiles.get(), MaxSearchNodes))) return nullptr;
    return new Mesh(std::move(mesh));
}

Mesh* rcNavigationLoadNavmesh(const uint8_t* bytes, int count) {
    const SaveHeader expected;
    SaveHeader header;
    if (!bytes || count < static_cast<int>(sizeof header)) return nullptr;
    // Copied out, since the caller's bytes need not be aligned for the struct.
    std::memcpy(&header, bytes, sizeof header);
    if (std::memcmp(header.Magic, expected.Magic, sizeof header.Magic) != 0) return nullptr;
    if (header.Version != expected.Version || header.TileCount < 0) return nullptr;

    std::unique_ptr<Mesh> mesh(rcNavigationCreateNavmesh(header.TileEdge));
    if (!mesh) return nullptr;
    auto rest = std::span(bytes, count).subspan(sizeof header);
    for (int i = 0; i < header.TileCount; ++i) {
        const size_t taken = AddCheckedTile(*mesh, rest);
        // One refused tile fails the whole load, and the unique_ptr frees the tiles already added.
        if (taken == 0) return nullptr;
        rest = rest.subspan(taken);
    }
    // Bytes left over after the last tile mean that the header and the contents disagree, so the
    // load fails.
    return rest.empty() ? mesh.release() : nullptr;
}

int rcGetSaveSize(const Mesh* mesh) {
    if (!mesh) return 0;
    int size = sizeof(SaveHeader);
    for (const dtMeshTile* tile : FilledTiles(*mesh->Tiles)) size += tile->dataSize;
    return size;
}

void rcSaveMesh(const Mesh* mesh, uint8_t* buffer, int size) {
    // A buffer that is too small is left untouched, so ask rcGetSaveSize first: tiles of 1000 and
    // 600 bytes need 1616 with the header.
    if (!mesh || size < rcGetSaveSize(mesh)) return;
    const std::vector<const dtMeshTile*> tiles = FilledTiles(*mesh->Tiles);
    const SaveHeader header{.TileEdge = mesh->Tiles->getParams()->tileWidth, .TileCount = int32_t(tiles.size())};
    std::memcpy(buffer, &header, sizeof header);
    buffer += sizeof header;
    for (const dtMeshTile* tile : tiles) buffer = std::copy_n(tile->data, tile->dataSize, buffer);
}

bool rcNavigationAddTile(Mesh* mesh, const uint8_t* bytes, int count) {
    return mesh && bytes && count > 0 && AddCheckedTile(*mesh, std::span(bytes, count)) > 0;
}

bool rcNavigationRemoveTile(Mesh* mesh, int x, int y) {
    if (mesh) mesh->Memo->Forget();
    // An empty place gives reference 0, which removeTile refuses, so the answer is false. The null
    // pointers are fine because the tile owns its bytes and Detour frees them.
    return mesh && dtStatusSucceed(mesh->Tiles->removeTile(mesh->Tiles->getTileRefAt(x, y, 0), nullptr, nullptr));
}

void rcNavigationDestroyNavmesh(Mesh* mesh) { delete mesh; }

}
