// What counts as one address, wherever a limit is kept by address.
#pragma once

#include <string>
#include <string_view>

namespace Engine {

// An IPv4 address (also one mapped into IPv6), or the /64 network of an IPv6 address, which is what one household or
// one rented machine is given. Text that is neither comes back as it is; empty stands for this process itself.
std::string AddressGroup(std::string_view address);

}
