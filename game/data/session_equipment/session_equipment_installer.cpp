/*
 * Binds each service to the interfaces by which others ask for it.
 */
#include "game/data/session_equipment/session_equipment_installer.h"

#include "game/data/session_equipment/session_equipment_context.h"
#include "platform/di/container.h"

namespace GameCore::DataContexts::SessionEquipment::Impl {

void SessionEquipmentInstaller::InstallBindings(Di::Container& container) {
    using Network::Sessions::Interfaces::IBotCalculationProvider;
    container.Bind<SessionEquipmentContext>()
        .As<ISessionEquipmentContext, ISessionEquipmentProvider, Di::IInitializable, Di::IDisposable>();
    // SessionEquipmentContext receives this service as IBotEquipmentProvider, and this one
    // receives the balance as IBotCalculationListener, so those two interfaces must stay in the
    // lists.
    container.Bind<BotEquipmentContext>().As<IBotEquipmentProvider, Di::IDisposable, Di::IInitializable>();
    container.Bind<BotCalculationContext>()
        .As<IBotCalculationProvider, IBotCalculationListener, Di::IDisposable, Di::IInitializable>();
}

}
