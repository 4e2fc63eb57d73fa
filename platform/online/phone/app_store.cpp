#include "platform/online/phone/app_store.h"

#include "platform/base/format.h"

namespace Online {

std::string AppUpdateInfo::ToString() const {
    return Engine::Format("Availability: {0}, Priority: {1}, Version code: {2}", Availability, Priority,
                          AvailableVersionCode);
}

}  // namespace Online
