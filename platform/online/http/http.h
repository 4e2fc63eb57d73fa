// Blocking HTTP, as little as the backend needs: one path that takes a JSON text and answers with one.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Online {

// Why a request came back without an answer.
enum class HttpFailure : std::uint8_t {
    NoServer,     // Nothing takes the connection: refused, timed out, or no such host.
    Untrusted,    // The server's certificate is not vouched for by the trusted authorities.
    OtherHost,    // The server's certificate is vouched for, but names another host.
    SpeaksHttps,  // The address says http://, and the server speaks HTTPS.
    SpeaksHttp,   // The address says https://, and the server speaks plain HTTP.
    NoAnswer,     // A connection was made, and what came back broke off, had another status than 200, or was too long.
};

struct HttpError {
    HttpFailure Failure = HttpFailure::NoServer;
    // For the log: the address, what went wrong, and the underlying error.
    std::string Message;
};

// Throws ArgumentError unless the file holds at least one PEM certificate, saying what is wrong: no such file, a
// folder, a file that cannot be read, or one with no certificate in it.
void RequireCertificates(const std::string& file);

// Not for the main thread: Post waits for the network.
class HttpClient {
public:
    // `address` is "http://host:port" or "https://host[:port]". An https server's certificate must name the host and
    // be vouched for by the system's authorities, or by those in the PEM file `trustedCertificates` when one is given.
    explicit HttpClient(const std::string& address, const std::string& trustedCertificates = {});
    ~HttpClient();

    // Empty when the server cannot be reached or proven, answers with another status than 200, or sends too much;
    // then `error`, when given, says why. Given the wrong scheme, it asks the server once more in the other, to say so.
    std::optional<std::string> Post(const std::string& path, const std::string& body, HttpError* error = nullptr);

private:
    struct Connection;
    std::unique_ptr<Connection> _connection;
};

// What strangers may take of a server. A connection is only read while it has a request to send, so a slow or silent
// one holds memory and a descriptor, and never a thread.
struct HttpLimits {
    // Open connections; a new one beyond this closes, by the rule of Engine::Admission (platform/base/admission.h),
    // one that is still sending its request: the oldest of whoever holds the most of them.
    std::size_t MaxConnections = 4096;
    // The request line and the headers, together.
    std::size_t MaxHeadBytes = 8 * 1024;
    std::size_t MaxHeaders = 32;
    // From the connection's arrival to its request's last byte, the TLS handshake included.
    std::chrono::milliseconds RequestTime{10'000};
    // To send the answer, once it is made.
    std::chrono::milliseconds AnswerTime{10'000};
    // What the requests and answers in flight may hold together; beyond it the requests still arriving go, and then
    // the answers that their clients do not take, each the oldest of whoever holds the most connections.
    std::size_t MaxBufferedBytes = 64 << 20;
    // Threads that run the handler, and the steps of TLS handshakes.
    std::size_t Workers = 8;
    // Whole requests waiting for a worker. They wait in turns: the blocks of addresses take turns, one request at a
    // time, and within each block its addresses, so that whoever keeps many waiting waits behind his own. Beyond this,
    // the latest of whoever has the most waiting gives way, by the same rule, and is answered with 503.
    std::size_t MaxWaitingRequests = 1024;
    // TLS handshakes under way from one address (an IPv4 address, or the /64 network of an IPv6 one); a new one beyond
    // this closes that address's oldest that no worker has.
    std::size_t MaxHandshakesPerAddress = 64;
    // And from one block of addresses, which a stranger who holds one holds as a few addresses' worth: a new one beyond
    // this closes, by the same rule, the oldest of whoever has the most under way there.
    std::size_t MaxHandshakesPerBlock = 256;
};

// PEM files of a certificate chain, the server's own first, and of its private key. Empty speaks plain HTTP.
struct TlsIdentity {
    std::string CertificateFile;
    std::string KeyFile;
    bool Empty() const { return CertificateFile.empty() && KeyFile.empty(); }
};

// Serves on threads of its own from construction to destruction; `handler` is called on them, several at a time.
// Each connection carries one request. `peer` is the address that the request came from, as text.
class HttpServer {
public:
    using Handler = std::function<std::string(std::string_view body, const std::string& peer)>;

    // Port 0 takes a free one. Throws when the address cannot be bound or the identity cannot be loaded.
    HttpServer(const std::string& host, std::uint16_t port, const std::string& path, std::size_t maxBodyBytes,
               Handler handler, const HttpLimits& limits = {}, const TlsIdentity& identity = {});
    ~HttpServer();

    std::uint16_t Port() const { return _port; }

private:
    class Listener;
    std::unique_ptr<Listener> _listener;
    std::uint16_t _port = 0;
};

}  // namespace Online
