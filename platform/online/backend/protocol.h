// What the backend and its client agree on. Header only, so that the server needs none of the client.
//
// A request is {"Operation": name, "Ticket": text, "Parameters": {...}}; the answer is {"Result": {...}} or
// {"Error": code}. docs/areas/backend.md lists the operations.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/enum_names.h"

namespace Online {

inline constexpr const char* BackendRequestPath = "/request";
inline constexpr std::size_t MaxBackendRequestBytes = 64 * 1024;

// Why a request failed. Any 32-bit value may arrive.
enum class BackendError : std::int32_t {
    Unknown = 1,
    Unreachable = 2,
    UnreadableAnswer = 3,
    // Why a backend over HTTPS, or over the wrong scheme, gave no answer; the client's own, like the three above.
    UntrustedCertificate = 4,
    CertificateForAnotherHost = 5,
    ServerSpeaksHttps = 6,  // The address says http://.
    ServerSpeaksHttp = 7,   // The address says https://.
    InvalidRequest = 1000,
    AccountNotFound = 1001,
    AccountBanned = 1002,
    UsernameNotAvailable = 1009,
    AccountAlreadyLinked = 1011,
    LinkedToAnotherAccount = 1012,
    UserNotValid = 1030,
    UnknownError = 1039,
    UsersAlreadyFriends = 1183,
    AccountDeleted = 1322,
    NotAuthenticated = 2001,
    NotAllowed = 2002,
    ServerFault = 2003,
    ProductNotFound = 2004,
    NotEnoughMoney = 2005,
    InvalidReceipt = 2006,
    ReceiptAlreadyUsed = 2007,
    TooManyNewAccounts = 2008,
};
ENUM_NAMES(BackendError, Unknown, Unreachable, UnreadableAnswer, UntrustedCertificate, CertificateForAnotherHost,
           ServerSpeaksHttps, ServerSpeaksHttp, InvalidRequest, AccountNotFound, AccountBanned, UsernameNotAvailable,
           AccountAlreadyLinked, LinkedToAnotherAccount, UserNotValid, UnknownError, UsersAlreadyFriends,
           AccountDeleted, NotAuthenticated, NotAllowed, ServerFault, ProductNotFound, NotEnoughMoney, InvalidReceipt,
           ReceiptAlreadyUsed, TooManyNewAccounts)

}  // namespace Online
