// The stand-ins for the phone's services, together. Their public fields make them fail, for tests.
#pragma once

#include "platform/online/phone/analytics.h"
#include "platform/online/phone/app_store.h"
#include "platform/online/phone/purchasing.h"
#include "platform/online/phone/push_messaging.h"
#include "platform/online/phone/rewarded_ads.h"
#include "platform/online/phone/sign_in.h"

namespace Di {
class Container;
}

namespace Online {

// Binds each by its class. Push messaging needs a BackendClient in the container.
void BindPhoneServices(Di::Container& container);

}  // namespace Online
