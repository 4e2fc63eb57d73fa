#include "platform/online/http/http.h"

#include <httplib.h>

#include <atomic>
#include <csignal>
#include <thread>

#include "platform/base/errors.h"

namespace Online {
namespace {

constexpr const char* JsonContentType = "application/json";
constexpr std::size_t MaxAnswerBytes = 4 << 20;
constexpr int ConnectSeconds = 3;
constexpr int TransferSeconds = 10;

// A peer that hangs up in the middle of a write must fail that write, not end the process.
void SurviveBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

// The library's default also shares the port, which would let a second server take half the requests unnoticed.
void ReuseAddressOnly(socket_t socket) {
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

bool AppendWithin(std::string& text, const char* data, std::size_t size, std::size_t limit) {
    if (text.size() + size > limit) return false;
    text.append(data, size);
    return true;
}

}  // namespace

struct HttpClient::Connection {
    httplib::Client Client;
};

HttpClient::HttpClient(const std::string& address) {
    const bool web = address.starts_with("http://") || address.starts_with("https://");
    if (web) _connection.reset(new Connection{httplib::Client(address)});
    if (!web || !_connection->Client.is_valid())
        throw Engine::ArgumentError("Not an http or https address: " + address, "address");

    SurviveBrokenPipes();
    _connection->Client.set_connection_timeout(ConnectSeconds);
    _connection->Client.set_read_timeout(TransferSeconds);
    _connection->Client.set_write_timeout(TransferSeconds);
    _connection->Client.set_tcp_nodelay(true);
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

struct HttpServer::Listener {
    httplib::Server Server;
    std::thread Thread;
    std::atomic<bool> Ended = false;
};

HttpServer::HttpServer(const std::string& host, std::uint16_t port, const std::string& path, std::size_t maxBodyBytes,
                       Handler handler)
    : _listener(std::make_unique<Listener>()) {
    SurviveBrokenPipes();
    httplib::Server& server = _listener->Server;
    server.set_socket_options(ReuseAddressOnly);
    server.set_tcp_nodelay(true);
    server.set_payload_max_length(maxBodyBytes);
    server.set_keep_alive_max_count(1);  // An idle connection would hold one of the few workers.

    // The library limits only bodies that announce their length, so nothing is read for another path, and ours is
    // counted as it arrives.
    server.set_pre_routing_handler([path](const httplib::Request& request, httplib::Response& response) {
        if (request.method == "POST" && request.path == path && !request.is_multipart_form_data())
            return httplib::Server::HandlerResponse::Unhandled;
        response.status = 404;
        return httplib::Server::HandlerResponse::Handled;
    });
    server.Post(path, [maxBodyBytes, handler = std::move(handler)](const httplib::Request&, httplib::Response& response,
                                                                   const httplib::ContentReader& read) {
        std::string body;
        if (read([&](const char* data, std::size_t size) { return AppendWithin(body, data, size, maxBodyBytes); }))
            response.set_content(handler(body), JsonContentType);
        else
            response.status = 413;
    });

    const int bound = port == 0 ? server.bind_to_any_port(host) : server.bind_to_port(host, port) ? port : -1;
    if (bound < 0) throw Engine::InvalidOperationError("Cannot listen on " + host + ":" + std::to_string(port));
    _port = static_cast<std::uint16_t>(bound);

    _listener->Thread = std::thread([listener = _listener.get()] {
        listener->Server.listen_after_bind();
        listener->Ended = true;
    });
    // A stop that comes before the server runs would be lost.
    while (!server.is_running() && !_listener->Ended) std::this_thread::yield();
}

HttpServer::~HttpServer() {
    _listener->Server.stop();
    _listener->Thread.join();
}

}  // namespace Online
