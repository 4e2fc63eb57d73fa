// The build step that bakes the navigation mesh of every scene that names one.
#include <cstdio>

#include "game/gameplay/bots/navigation/nav_mesh_data.h"
#include "platform/assets/content.h"
#include "platform/base/loop.h"

int main() {
    using Plugins::RecastNavigation::Recast::Vessin::NavMeshData;

    Engine::Guarded([] {
        Engine::Content::LoadAll<Engine::Template>("scenes");
        for (const Engine::Ref<NavMeshData>& data : NavMeshData::Loaded())
            std::printf("Baked %s\n", data->Bake().c_str());
    });
    const bool failed = Engine::Log::ErrorCount() > 0;
    Engine::ResetAll();
    return failed ? 1 : 0;
}
