#include "game/core/flow/utilities_installer.h"

#include "game/core/flow/routine_dispatcher.h"
#include "game/core/flow/tick_task_scheduler.h"
#include "platform/di/container.h"

namespace GameCore::Utilities {

void UtilitiesInstaller::InstallBindings(Di::Container& container) {
    using namespace Routines;
    using namespace TaskSchedulers;

    // Made here and now: the first dispatcher becomes the shared one, and that has to be stepped every frame.
    container.BindShared(std::make_shared<TickableRoutineDispatcher>())
        .As<Di::ITickable, Utility::Flow::Routines::IRoutineDispatcher>();
    container.Bind<LateTickableRoutineDispatcher>().As<Di::ILateTickable>();

    container.Bind<TickableTaskScheduler>().As<Di::ITickable>();
    container.Bind<LateTickableTaskScheduler>().As<Di::ILateTickable>();
    container.Bind<FixedTickableTaskScheduler>().As<Di::IFixedTickable>();
    container.Bind<TickTaskScheduler>().As<ITickTaskScheduler>();
}

}
