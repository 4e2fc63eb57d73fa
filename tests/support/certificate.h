// A certificate and its key, made afresh for a test, so that no key is ever kept.
#pragma once

#include <string>

namespace Testing {

struct Certificate {
    std::string CertificateFile;  // PEM; a client that trusts this file trusts the certificate.
    std::string KeyFile;          // PEM, unencrypted.
};

// A self-signed certificate for `names` (as a subject's alternative names are written), valid from an hour ago for a
// day, written to `folder` as NAME.crt and NAME.key.
Certificate MakeCertificate(const std::string& folder, const std::string& name = "server",
                            const std::string& names = "DNS:localhost,IP:127.0.0.1");

}  // namespace Testing
