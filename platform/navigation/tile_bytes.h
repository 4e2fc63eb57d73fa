// The bytes of one tile. The mesh follows the indexes inside them blindly, so they are checked before it sees them.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <span>

namespace Engine::Navigation {

// The length of the tile at the start of `bytes`, or 0 when it is short or inconsistent.
size_t CheckedTileSize(std::span<const uint8_t> bytes);

// Of a sound tile: the corners of its polygons, and the further points that give them their height.
std::span<glm::vec3> TileVertices(std::span<uint8_t> bytes);
std::span<glm::vec3> TileDetailVertices(std::span<uint8_t> bytes);

}
