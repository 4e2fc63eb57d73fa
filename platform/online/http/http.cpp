#include "platform/online/http/http.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <csignal>
#include <filesystem>

#include "platform/base/errors.h"

namespace Online {
namespace {

constexpr const char* JsonContentType = "application/json";
constexpr std::size_t MaxAnswerBytes = 4 << 20;
constexpr int ConnectSeconds = 3;
constexpr int TransferSeconds = 10;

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

// The certificate must name the host among its subject's alternative names, which the library's own check would let a
// common name stand in for.
void RequireHostInCertificate(httplib::Client& client, const std::string& host) {
    X509_VERIFY_PARAM* check = SSL_CTX_get0_param(client.ssl_context());
    in6_addr ip{};
    const bool numeric = inet_pton(AF_INET, host.c_str(), &ip) == 1 || inet_pton(AF_INET6, host.c_str(), &ip) == 1;
    const int set = numeric ? X509_VERIFY_PARAM_set1_ip_asc(check, host.c_str())
                            : X509_VERIFY_PARAM_set1_host(check, host.c_str(), host.size());
    if (set != 1) throw Engine::ArgumentError("Cannot check certificates for the host " + host, "address");
}

}  // namespace

struct HttpClient::Connection {
    httplib::Client Client;
};

HttpClient::HttpClient(const std::string& address, const std::string& trustedCertificates) {
    const bool web = address.starts_with("http://") || address.starts_with("https://");
    if (web) _connection.reset(new Connection{httplib::Client(address)});
    if (!web || !_connection->Client.is_valid())
        throw Engine::ArgumentError("Not an http or https address: " + address, "address");
    if (!trustedCertificates.empty() && !std::filesystem::is_regular_file(trustedCertificates))
        throw Engine::ArgumentError("There are no certificates in " + trustedCertificates, "trustedCertificates");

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

HttpClient::~HttpClient() = default;

std::optional<std::string> HttpClient::Post(const std::string& path, const std::string& body) {
    std::string answer;
    httplib::Request request;
    request.method = "POST";
    request.path = path;
    request.body = body;
    request.set_header("Content-Type", JsonContentType);
    request.content_receiver = [&answer](const char* data, std::size_t size, std::uint64_t, std::uint64_t) {
        return AppendWithin(answer, data, size, MaxAnswerBytes);
    };

    const httplib::Result result = _connection->Client.send(request);
    if (!result || result->status != 200) return std::nullopt;
    return answer;
}

}  // namespace Online
