// The system's web browser. Only a shown window hands addresses on to it.
#pragma once

#include <string>

#include "platform/base/event.h"

namespace Engine::Browser {

// Anything but an http or https address is refused with a warning: the system would also start programs and open files.
void Open(const std::string& address);

Event<const std::string&>& Opening();

}
