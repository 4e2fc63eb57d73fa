// The navigation library: tiled walkable meshes, queries on them, and a crowd that walks them. Plain functions over
// opaque handles. A null handle, an index that names no agent and a vector that is not finite are all harmless: the
// call does nothing and answers false.
#pragma once

#include <span>

#include "platform/navigation/records.h"

namespace Engine::Navigation {

struct Builder;
struct Mesh;
struct Crowd;

// `logType`: 1 information, 2 warning, 3 error.
using LogFunction = void (*)(int logType, const char* text);
using RenderEventFunction = void (*)(int eventId);

Builder* rcNavigationCreateBuilderWithLog(LogFunction log);
void rcNavigationSetSettings(Builder* builder, const BuildSettings* settings);
// Builds the settings' tile from a whole soup. One area byte per triangle: 0 blocks, 1 to 63 can be walked on.
const GeneratedData* rcNavigationBuildNavmesh(Builder* builder, const glm::vec3* vertices, int vertexCount,
                                              const int* indices, int indexCount, const uint8_t* areas);
void rcNavigationDestroyBuilder(Builder* builder);

Mesh* rcNavigationCreateNavmesh(float tileEdge);
// Null for bytes that are short or inconsistent.
Mesh* rcNavigationLoadNavmesh(const uint8_t* bytes, int count);
int rcGetSaveSize(const Mesh* mesh);
void rcSaveMesh(const Mesh* mesh, uint8_t* buffer, int size);
// Keeps a copy; bytes after the tile's own are ignored. False when the tile is malformed or its place is taken.
bool rcNavigationAddTile(Mesh* mesh, const uint8_t* bytes, int count);
bool rcNavigationRemoveTile(Mesh* mesh, int x, int y);
// Closes whatever cannot be walked to from one of the seeds: roofs, the insides of solids, the ground beyond walls.
// Without seeds the largest connected area stays.
void rcNavigationCloseUnreachable(Mesh* mesh, std::span<const glm::vec3> seeds);
void rcNavigationDestroyNavmesh(Mesh* mesh);

// A target that cannot be reached gives the path to the nearest point that can.
bool rcNavigationFindPath(Mesh* mesh, PathFindQuery query, PathFindResult* result);
// True when the source lies on the mesh; whether a wall was met is in the result.
bool rcNavigationRaycast(Mesh* mesh, RaycastQuery query, RaycastHit* result);
bool rcNavigationFindNearestPoly(Mesh* mesh, FindNearestPolyQuery query, PolyPosition* result);
bool rcNavigationFindRandomPoint(Mesh* mesh, PolyPosition* result);
bool rcNavigationFindRandomPolyAroundCircle(Mesh* mesh, FindRandomAroundQuery query, PolyPosition* result);

// A crowd keeps its mesh's data alive, so the two may be destroyed in either order.
Crowd* rcCreateCrowd(Mesh* mesh, int maxAgents, float maxAgentRadius);
void rcDestroyCrowd(Crowd* crowd);
int rcCrowdGetAgentCount(const Crowd* crowd);
// The agent's index, or -1 when the crowd is full. The agent starts at the mesh's nearest point.
int rcCrowdAddAgent(Crowd* crowd, glm::vec3 position, const AgentParams* params);
void rcCrowdRemoveAgent(Crowd* crowd, int index);
bool rcCrowdSetAgentVelocity(Crowd* crowd, int index, glm::vec3 velocity);
bool rcCrowdSetAgentTarget(Crowd* crowd, int index, glm::vec3 target);
bool rcCrowdSetAgentParams(Crowd* crowd, int index, const AgentParams* params);
bool rcCrowdGetAgentProps(Crowd* crowd, int index, AgentPropResult* result);
void rcCrowdUpdate(Crowd* crowd, float seconds);
// Asks for the memory that a step of the crowd and the queries on its mesh read: the mesh's tiles, the boxes kept for
// its nearest-polygon searches, the agents and their paths. A frame finds them cold, and the library reads them one
// through the other; asked for at once, the lines arrive side by side.
void rcCrowdPrefetch(const Crowd* crowd);

// Debug drawing: the callback outlines the polygons of the mesh last given. Matrices are 16 floats, by columns.
void SetWorldMatrix(const float* matrix);
void SetProjectionMatrix(const float* matrix);
void SetNavigationManager(Mesh* mesh);
RenderEventFunction GetRenderEventFunc();

}
