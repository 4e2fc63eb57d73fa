#include "platform/online/phone/phone.h"

#include "platform/di/container.h"

namespace Online {

void BindPhoneServices(Di::Container& container) {
    container.Bind<Ads>();
    container.Bind<Analytics>();
    container.Bind<AppUpdates>();
    container.Bind<Purchasing>();
    container.Bind<PushMessaging>().As<Engine::IDisposable>();
    container.Bind<SignIn>();
    container.Bind<StoreReview>();
}

}  // namespace Online
