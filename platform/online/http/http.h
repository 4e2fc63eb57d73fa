// Blocking HTTP, as little as the backend needs: one path that takes a JSON text and answers with one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Online {

// Not for the main thread: Post waits for the network.
class HttpClient {
public:
    // `address` is "http://host:port" or "https://host[:port]"; certificates are checked against the system's.
    explicit HttpClient(const std::string& address);
    ~HttpClient();

    // Empty when the server cannot be reached, answers with another status than 200, or sends too much.
    std::optional<std::string> Post(const std::string& path, const std::string& body);

private:
    struct Connection;
    std::unique_ptr<Connection> _connection;
};

// Serves on threads of its own from construction to destruction; `handler` is called on them, several at a time.
class HttpServer {
public:
    using Handler = std::function<std::string(std::string_view body)>;

    // Port 0 takes a free one. Throws when the address cannot be bound.
    HttpServer(const std::string& host, std::uint16_t port, const std::string& path, std::size_t maxBodyBytes,
               Handler handler);
    ~HttpServer();

    std::uint16_t Port() const { return _port; }

private:
    struct Listener;
    std::unique_ptr<Listener> _listener;
    std::uint16_t _port = 0;
};

}  // namespace Online
