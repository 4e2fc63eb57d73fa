/*
 * Sends JSON texts by POST to one server and turns each failure into a cause that an operator can
 * act on. The constructor checks the address and the certificate file before any request, then
 * fixes the host to verify and the timeouts. Post collects a bounded answer; when that fails, the
 * connection's Explain maps the library's error to a cause, and may probe the server in the other
 * scheme to do so. OpenSSL queues its errors per thread, so the helpers here empty that queue
 * after use, lest one failure's reasons turn up in the next one's message.
 */
#include "platform/online/http/http.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/base/errors.h"

namespace Online {
namespace {

constexpr const char* JsonContentType = "application/json";
constexpr std::size_t MaxAnswerBytes = 4 << 20;
constexpr int ConnectSeconds = 3;
constexpr int TransferSeconds = 10;

// Takes a chunk whole or not at all: text that reaches exactly the limit passes, and one byte more
// leaves `text` as it was.
bool AppendWithin(std::string& text, const char* data, std::size_t size, std::size_t limit) {
    if (text.size() + size > limit) return false;
    text.append(data, size);
    return true;
}

// The host of "https://host[:port][/...]", without the brackets of an IPv6 address.
std::string HostOf(const std::string& address) {
    std::string rest = address.substr(address.find("//") + 2);
    rest = rest.substr(0, rest.find('/'));
    if (rest.starts_with('[')) return rest.substr(1, rest.find(']') - 1);
    return rest.substr(0, rest.find(':'));
}

// The same host and port in the other scheme, the port written out.
std::string InTheOtherScheme(const std::string& address) {
    const bool secure = address.starts_with("https://");
    std::string place = address.substr(address.find("//") + 2);
    place = place.substr(0, place.find('/'));
    const std::size_t colon = place.rfind(':'), bracket = place.rfind(']');
    if (colon == place.npos || (bracket != place.npos && colon < bracket)) place += secure ? ":443" : ":80";
    return (secure ? "http://" : "https://") + place;
}

// The certificate must name the host among its subject's alternative names, which the library's own check would let a
// common name stand in for.
void RequireHostInCertificate(httplib::Client& client, const std::string& host) {
    // The context still owns these parameters, so they are not freed here. A client for plain HTTP
    // has no such context, so call this for https only.
    X509_VERIFY_PARAM* check = SSL_CTX_get0_param(client.ssl_context());
    in6_addr ip{};
    // The buffer has room for either family, and only the success of the parse matters. OpenSSL
    // matches numeric addresses and names against different entries of a certificate, hence the
    // two setters.
    const bool numeric = inet_pton(AF_INET, host.c_str(), &ip) == 1 || inet_pton(AF_INET6, host.c_str(), &ip) == 1;
    const int set = numeric ? X509_VERIFY_PARAM_set1_ip_asc(check, host.c_str())
                            : X509_VERIFY_PARAM_set1_host(check, host.c_str(), host.size());
    if (set != 1) throw Engine::ArgumentError("Cannot check certificates for the host " + host, "address");
}

// The reasons that the TLS library has queued on this thread, which it then forgets.
std::string TakeTlsReasons() {
    std::string reasons;
    // Each call removes the oldest entry, and 0 means that the queue is empty.
    for (unsigned long code; (code = ERR_get_error()) != 0;) {
        char reason[256];
        ERR_error_string_n(code, reason, sizeof reason);
        reasons += (reasons.empty() ? "" : "; ") + std::string(reason);
    }
    return reasons;
}

// Whether anything answers at the address at all, whoever vouches for it.
bool AnswersAt(const std::string& address) {
    httplib::Client probe(address);
    // A certificate that nobody vouches for still proves that the server speaks TLS. The probe
    // sends none of the caller's data, and any status counts as an answer.
    probe.enable_server_certificate_verification(false);
    probe.set_connection_timeout(ConnectSeconds);
    probe.set_read_timeout(ConnectSeconds);
    probe.set_write_timeout(ConnectSeconds);
    const bool answered = static_cast<bool>(probe.Get("/"));
    TakeTlsReasons();
    return answered;
}

const char* WhatWentWrong(HttpFailure failure) {
    switch (failure) {
        case HttpFailure::NoServer: return "no server answers there";
        case HttpFailure::Untrusted: return "the server's certificate is not vouched for";
        case HttpFailure::OtherHost: return "the server's certificate names another host";
        case HttpFailure::SpeaksHttps: return "the server speaks HTTPS, where http:// was given";
        case HttpFailure::SpeaksHttp: return "the server speaks plain HTTP, where https:// was given";
        // Leaves the switch for the shared return below; with no default, a compiler can warn when
        // a new failure has no text.
        case HttpFailure::NoAnswer: break;
    }
    return "what came back was not an answer";
}

// What keeps the file from being read at all, in the words of the player who named it; empty when nothing does.
std::string WhyNotReadable(const std::string& file) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    // Comes before the general error check, since a missing file may set `error` as well.
    if (status.type() == std::filesystem::file_type::not_found) return "There is no certificate file '" + file + "'";
    if (error) return "'" + file + "' cannot be reached: " + error.message();
    if (status.type() == std::filesystem::file_type::directory)
        return "'" + file + "' is a folder, not a file of certificates";
    // Opening a named pipe, for one, could block until somebody writes to it.
    if (status.type() != std::filesystem::file_type::regular) return "'" + file + "' is not a file";
    if (std::FILE* opened = std::fopen(file.c_str(), "rb")) {
        std::fclose(opened);
        return {};
    }
    return "The certificate file '" + file + "' cannot be read: " + std::strerror(errno);
}

}  // namespace

void RequireCertificates(const std::string& file) {
    if (const std::string why = WhyNotReadable(file); !why.empty())
        throw Engine::ArgumentError(why, "trustedCertificates");
    // A throwaway store: loading into it only proves that OpenSSL finds a certificate in the file.
    // The client is given the path separately.
    const std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> store(X509_STORE_new(), X509_STORE_free);
    const bool loaded = store && X509_STORE_load_file(store.get(), file.c_str()) == 1;
    const std::string reasons = TakeTlsReasons();
    if (!loaded)
        throw Engine::ArgumentError(
            "There are no certificates in '" + file + "'" + (reasons.empty() ? "" : ": " + reasons),
            "trustedCertificates");
}

struct HttpClient::Connection {
    httplib::Client Client;
    std::string Address;

    // Expects a result that Post did not accept, so one that holds a response has a status other
    // than 200.
    HttpError Explain(const httplib::Result& result) const {
        const auto error = [&](HttpFailure failure, const std::string& detail) {
            return HttpError{failure, Address + ": " + WhatWentWrong(failure) + " (" + detail + ")"};
        };
        if (result) return error(HttpFailure::NoAnswer, "status " + std::to_string(result->status));
        const bool secure = Address.starts_with("https://");
        const std::string name = httplib::to_string(result.error());
        // Taken before any probe, because AnswersAt empties the same queue.
        const std::string reasons = TakeTlsReasons();
        const std::string detail = reasons.empty() ? name : name + ": " + reasons;
        switch (result.error()) {
            case httplib::Error::Connection:
            case httplib::Error::ConnectionTimeout:
            case httplib::Error::BindIPAddress: return error(HttpFailure::NoServer, detail);
            case httplib::Error::SSLServerVerification: {
                const long check = Client.get_openssl_verify_result();
                // Which of the two mismatches appears depends on whether RequireHostInCertificate
                // set a name or a numeric address.
                const bool otherHost = check == X509_V_ERR_HOSTNAME_MISMATCH || check == X509_V_ERR_IP_ADDRESS_MISMATCH;
                return error(otherHost ? HttpFailure::OtherHost : HttpFailure::Untrusted,
                             name + ": " + X509_verify_cert_error_string(check));
            }
            case httplib::Error::SSLLoadingCerts: return error(HttpFailure::Untrusted, detail);
            // A failed handshake alone does not show that the server speaks plain HTTP, so the
            // cause is named only if the probe gets an answer.
            case httplib::Error::SSLConnection:
                if (secure && AnswersAt(InTheOtherScheme(Address))) return error(HttpFailure::SpeaksHttp, detail);
                break;
            case httplib::Error::Read:
            case httplib::Error::Write:
            case httplib::Error::Unknown:
                // A TLS server that is sent plain HTTP tends to hang up or reply with bytes that
                // are not HTTP, which ends in one of these errors. An https address skips the
                // probe and falls through to NoAnswer.
                if (!secure && AnswersAt(InTheOtherScheme(Address))) return error(HttpFailure::SpeaksHttps, detail);
                break;
            // Post's receiver cancels the transfer when the answer outgrows its limit.
            case httplib::Error::Canceled:
                return error(HttpFailure::NoAnswer, "longer than " + std::to_string(MaxAnswerBytes) + " bytes");
            default: break;
        }
        return error(HttpFailure::NoAnswer, detail);
    }
};

HttpClient::HttpClient(const std::string& address, const std::string& trustedCertificates) {
    const bool web = address.starts_with("http://") || address.starts_with("https://");
    // The scheme is checked first because the library also takes addresses without one, which
    // HostOf and Explain could not handle.
    if (web) _connection.reset(new Connection{httplib::Client(address), address});
    if (!web || !_connection->Client.is_valid())
        throw Engine::ArgumentError("Not an http or https address: " + address, "address");
    // Checked now, so that a bad file fails the construction and not the first request.
    if (!trustedCertificates.empty()) RequireCertificates(trustedCertificates);

    // This holds for the whole process, not just for this client.
    std::signal(SIGPIPE, SIG_IGN);  // A peer that hangs up in the middle of a write fails that write.
    httplib::Client& client = _connection->Client;
    client.enable_server_certificate_verification(true);
    if (address.starts_with("https://")) RequireHostInCertificate(client, HostOf(address));
    if (!trustedCertificates.empty()) client.set_ca_cert_path(trustedCertificates);
    client.set_connection_timeout(ConnectSeconds);
    client.set_read_timeout(TransferSeconds);
    client.set_write_timeout(TransferSeconds);
    client.set_tcp_nodelay(true);
}

// Defined here, where Connection is complete, as the unique_ptr needs in order to delete it.
HttpClient::~HttpClient() = default;

std::optional<std::string> HttpClient::Post(const std::string& path, const std::string& body, HttpError* error) {
    std::string answer;
    httplib::Request request;
    request.method = "POST";
    request.path = path;
    request.body = body;
    request.set_header("Content-Type", JsonContentType);
    // Captures `answer` by reference, which works because send returns only once the transfer is
    // over.
    request.content_receiver = [&answer](const char* data, std::size_t size, std::uint64_t, std::uint64_t) {
        return AppendWithin(answer, data, size, MaxAnswerBytes);
    };

    const httplib::Result result = _connection->Client.send(request);
    // An empty body with status 200 is a success: it returns an empty string, not nullopt.
    if (result && result->status == 200) return answer;
    // A caller who passes no `error` also spares the wait for a probe. On success `error` is left
    // untouched.
    if (error) *error = _connection->Explain(result);
    // Explain may not have run, and entries left behind could mislead the next TLS call on this
    // thread.
    TakeTlsReasons();
    return std::nullopt;
}

}  // namespace Online
