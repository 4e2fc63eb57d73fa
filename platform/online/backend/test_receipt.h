// The signature of the stand-in store's receipts. It holds no secret: it shows damage, not who wrote the receipt,
// which is why a backend accepts such receipts only when told to.
#pragma once

#include <string>

#include "platform/base/digest.h"

namespace Online {

inline std::string TestReceiptSignature(const std::string& receiptJson) {
    return Engine::ToHex(Engine::Sha256(Engine::AsBytes("test purchase:" + receiptJson)));
}

}  // namespace Online
