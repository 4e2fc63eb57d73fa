#include "tests/support/certificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>

#include "platform/base/errors.h"

namespace Testing {
namespace {

template <auto Free>
struct Freer {
    void operator()(auto* pointer) const { Free(pointer); }
};

void Check(bool done, const char* what) {
    if (!done) throw Engine::Error(std::string("Cannot make the test certificate: ") + what);
}

void AddExtension(X509* certificate, int id, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    const std::unique_ptr<X509_EXTENSION, Freer<X509_EXTENSION_free>> extension(
        X509V3_EXT_conf_nid(nullptr, &context, id, value));
    Check(extension && X509_add_ext(certificate, extension.get(), -1) == 1, "extension");
}

void Write(const std::string& path, auto write) {
    const std::unique_ptr<FILE, Freer<fclose>> file(std::fopen(path.c_str(), "w"));
    Check(file && write(file.get()) == 1, "file");
}

}  // namespace

Certificate MakeCertificate(const std::string& folder, const std::string& name, const std::string& names) {
    const std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY_free>> key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "key");
    const std::unique_ptr<X509, Freer<X509_free>> certificate(X509_new());
    Check(certificate != nullptr, "certificate");
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 24 * 3600);
    X509_set_pubkey(certificate.get(), key.get());
    X509_NAME* subject = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1,
                               0);
    X509_set_issuer_name(certificate.get(), subject);
    AddExtension(certificate.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(certificate.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    AddExtension(certificate.get(), NID_subject_alt_name, names.c_str());
    Check(X509_sign(certificate.get(), key.get(), EVP_sha256()) > 0, "signature");

    Certificate files{folder + "/" + name + ".crt", folder + "/" + name + ".key"};
    Write(files.CertificateFile, [&](FILE* file) { return PEM_write_X509(file, certificate.get()); });
    Write(files.KeyFile,
          [&](FILE* file) { return PEM_write_PrivateKey(file, key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
    return files;
}

}  // namespace Testing
