#pragma once

#include "platform/di/installer.h"

// Every service of the match world. They live for one map, in a container below the room session's.
namespace GameLayer {

class GamePlayInstaller final : public Di::Installer {
public:
    void InstallBindings(Di::Container& container) override;

private:
    static void BindUtils(Di::Container& container);
    static void BindAi(Di::Container& container);
    static void BindEntities(Di::Container& container);
    static void BindGameFactories(Di::Container& container);
    static void BindLogic(Di::Container& container);
    static void BindNetworking(Di::Container& container);
    static void BindItemSystems(Di::Container& container);
    static void BindGameCamera(Di::Container& container);
    static void BindDragController(Di::Container& container);
    static void SceneObjectManagerProvider(Di::Container& container);
};

}
