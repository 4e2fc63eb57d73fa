// What counts as one address, and as one block of addresses, wherever a limit is kept by address.
#pragma once

#include <string>
#include <string_view>

namespace Engine {

// An IPv4 address (also one mapped into IPv6), or the /64 network of an IPv6 address, which is what one household or
// one rented machine is given. Text that is neither comes back as it is; empty stands for this process itself.
std::string AddressGroup(std::string_view address);

// The network that an address, or a group as `AddressGroup` writes it, belongs to: the /24 of an IPv4 address, the /48
// of an IPv6 one, which is what one operator hands one site or one customer. A stranger who holds many addresses holds
// them in a few blocks, so what a block may take is a few addresses' worth. Text that is neither comes back as it is;
// empty stays empty.
std::string AddressBlock(std::string_view address);

}
