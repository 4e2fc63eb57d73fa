// The navigation library's entry points under the names the game uses.
#pragma once

#include "platform/navigation/library.h"

namespace Plugins::RecastNavigation::Navigation {

namespace Library = Engine::Navigation;

namespace NavMesh {
using CtxLogFuncPtr = Library::LogFunction;
// These names are references bound at compile time, so a call goes straight to the library
// function and keeps its exact parameters and result.
inline constexpr auto& CreateBuilder = Library::rcNavigationCreateBuilderWithLog;
inline constexpr auto& SetSettings = Library::rcNavigationSetSettings;
// RecastBuilder::BuildTile calls SetSettings before this, then copies the generated tile out
// before it lets the builder go.
inline constexpr auto& Build = Library::rcNavigationBuildNavmesh;
// Has to be called for a builder from CreateBuilder; BuildTile passes it as a shared_ptr deleter,
// so that an early exit is covered too.
inline constexpr auto& DestroyBuilder = Library::rcNavigationDestroyBuilder;
inline constexpr auto& CreateNavmesh = Library::rcNavigationCreateNavmesh;
inline constexpr auto& LoadNavmesh = Library::rcNavigationLoadNavmesh;
inline constexpr auto& GetSaveSize = Library::rcGetSaveSize;
inline constexpr auto& SaveNavmesh = Library::rcSaveMesh;
inline constexpr auto& AddTile = Library::rcNavigationAddTile;
inline constexpr auto& RemoveTile = Library::rcNavigationRemoveTile;
// The bake calls this on a mesh with its tiles in place, just before saving.
inline constexpr auto& CloseUnreachable = Library::rcNavigationCloseUnreachable;
inline constexpr auto& DestroyNavmesh = Library::rcNavigationDestroyNavmesh;
}

namespace Query {
inline constexpr auto& FindPath = Library::rcNavigationFindPath;
inline constexpr auto& Raycast = Library::rcNavigationRaycast;
inline constexpr auto& FindNearestPoly = Library::rcNavigationFindNearestPoly;
inline constexpr auto& FindRandomPoint = Library::rcNavigationFindRandomPoint;
inline constexpr auto& FindRandomPolyAroundCircle = Library::rcNavigationFindRandomPolyAroundCircle;
}

namespace Crowd {
inline constexpr auto& CreateCrowd = Library::rcCreateCrowd;
inline constexpr auto& DestroyCrowd = Library::rcDestroyCrowd;
inline constexpr auto& AddAgent = Library::rcCrowdAddAgent;
inline constexpr auto& RemoveAgent = Library::rcCrowdRemoveAgent;
inline constexpr auto& GetAgentCount = Library::rcCrowdGetAgentCount;
inline constexpr auto& SetAgentVelocity = Library::rcCrowdSetAgentVelocity;
inline constexpr auto& SetAgentTarget = Library::rcCrowdSetAgentTarget;
inline constexpr auto& SetAgentParams = Library::rcCrowdSetAgentParams;
inline constexpr auto& GetAgentProps = Library::rcCrowdGetAgentProps;
inline constexpr auto& Update = Library::rcCrowdUpdate;
inline constexpr auto& Prefetch = Library::rcCrowdPrefetch;
}

// Rounds a size up to a multiple of 4: 5 becomes 8, and 8 stays 8. The size must be small enough
// that adding 3 does not overflow.
constexpr int DtAlign4(int size) { return (size + 3) & ~3; }

}
