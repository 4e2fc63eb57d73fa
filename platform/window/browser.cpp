#include "platform/window/browser.h"

#include "platform/base/log.h"

namespace Engine::Browser {

void Open(const std::string& address) {
    if (address.starts_with("https://") || address.starts_with("http://"))
        Opening().Invoke(address);
    else
        Log::Warning("Not a web address: " + address);
}

Event<const std::string&>& Opening() {
    static Event<const std::string&> opening;
    return opening;
}

}
