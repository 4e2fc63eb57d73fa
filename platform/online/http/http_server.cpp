// One thread waits on every connection and reads each request whole, within its limits and its time; only a complete
// request reaches the workers, which parse it, call the handler and write the answer to memory. The same thread then
// sends the answer. A stranger can hold no worker by sending slowly, or nothing, and no more memory than the limits.
//
// Whole requests wait for the workers in turns: the blocks of addresses take turns, one request each, and within a
// block its addresses, so that whoever keeps many requests waiting, from one address or a whole block, waits behind
// his own. The costly steps of a TLS handshake run on the workers too, each only once the bytes that it reads have
// arrived, so that it never waits there on the network. Addresses that have steps waiting take turns likewise, one
// step each, and while requests and steps both wait the workers take one and the other in turn: a few addresses that
// make handshakes without end cost anybody else's request only a few steps' wait, and a stranger who keeps the
// requests waiting holds up nobody's handshake.

#include <arpa/inet.h>
#include <httplib.h>
#include <malloc.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/base/address.h"
#include "platform/base/admission.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/base/log_throttle.h"
#include "platform/base/turns.h"
#include "platform/online/http/http.h"

namespace Online {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint64_t ListenerKey = 0;
constexpr std::uint64_t WakeKey = 1;
constexpr auto SweepInterval = std::chrono::milliseconds(50);
constexpr auto AcceptPause = std::chrono::milliseconds(100);
constexpr auto DrainTime = std::chrono::milliseconds(500);
constexpr std::size_t ReadChunk = 16 * 1024;
constexpr int AcceptsAtOnce = 64;
// Freed memory goes back to the system once what is held, or how many connections are open, falls to a quarter of a
// peak above these.
constexpr std::size_t TrimAbove = 8 << 20;
constexpr std::size_t TrimAboveConnections = 1024;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

const char* Reason(int status) {
    switch (status) {
        case 400: return "Bad Request";
        case 408: return "Request Timeout";
        case 411: return "Length Required";
        case 413: return "Payload Too Large";
        case 431: return "Request Header Fields Too Large";
        case 503: return "Service Unavailable";
        default: return "Internal Server Error";
    }
}

std::string Refusal(int status) {
    return "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) +
           "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

// The length of the body that a whole head announces, or the status that refuses it.
struct Verdict {
    std::size_t BodyBytes = 0;
    int Refused = 0;
};

Verdict Examine(std::string_view head, const HttpLimits& limits, std::size_t maxBodyBytes) {
    if (head.size() > limits.MaxHeadBytes) return {.Refused = 431};
    head.remove_suffix(2);  // The empty line; every line left ends with CRLF.
    const std::size_t requestLineEnd = head.find("\r\n");
    std::optional<std::uint64_t> length;
    std::size_t headers = 0;
    for (std::size_t start = requestLineEnd + 2; start < head.size();) {
        const std::size_t end = head.find("\r\n", start);
        const std::string_view line = head.substr(start, end - start);
        start = end + 2;
        if (++headers > limits.MaxHeaders) return {.Refused = 431};
        const std::size_t colon = line.find(':');
        // A folded line continues the one before in a form that nothing here needs.
        if (colon == line.npos || colon == 0 || line.front() == ' ' || line.front() == '\t') return {.Refused = 400};
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = Trimmed(line.substr(colon + 1));
        if (EqualsIgnoringCase(name, "Transfer-Encoding")) return {.Refused = 411};
        if (!EqualsIgnoringCase(name, "Content-Length")) continue;
        if (value.empty() || value.size() > 18 ||
            !std::ranges::all_of(value, [](char c) { return c >= '0' && c <= '9'; }))
            return {.Refused = 400};
        const std::uint64_t announced = std::stoull(std::string(value));
        if (length && *length != announced) return {.Refused = 400};
        length = announced;
    }
    if (length.value_or(0) > maxBodyBytes) return {.Refused = 413};
    return {.BodyBytes = length.value_or(0)};
}

// A whole request to read and an answer to write, both in memory, for the library's parser and router.
class Exchange final : public httplib::Stream {
public:
    Exchange(std::string_view request, const std::string& peerAddress, int peerPort)
        : _request(request), _peerAddress(peerAddress), _peerPort(peerPort) {}

    bool is_readable() const override { return _read < _request.size(); }
    bool is_writable() const override { return true; }
    ssize_t read(char* data, std::size_t size) override {
        const std::size_t count = std::min(size, _request.size() - _read);
        std::copy_n(_request.data() + _read, count, data);
        _read += count;
        return static_cast<ssize_t>(count);
    }
    ssize_t write(const char* data, std::size_t size) override {
        Answer.append(data, size);
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = _peerAddress;
        port = _peerPort;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip.clear();
        port = 0;
    }
    socket_t socket() const override { return INVALID_SOCKET; }

    std::string Answer;

private:
    std::string_view _request;
    std::size_t _read = 0;
    const std::string& _peerAddress;
    int _peerPort;
};

// Only its parser and router are used: the connections are ours.
class Router final : public httplib::Server {
public:
    using httplib::Server::process_request;
};

std::string OpenSslReason() {
    char text[256] = "unknown reason";
    if (const unsigned long code = ERR_get_error(); code != 0) ERR_error_string_n(code, text, sizeof text);
    ERR_clear_error();
    return text;
}

SSL_CTX* LoadIdentity(const TlsIdentity& identity) {
    if (identity.CertificateFile.empty() || identity.KeyFile.empty())
        throw Engine::ArgumentError("TLS needs both a certificate and a key", "identity");
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (!context) throw Engine::InvalidOperationError("Cannot start TLS: " + OpenSslReason());
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    SSL_CTX_set_mode(context,
                     SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER | SSL_MODE_RELEASE_BUFFERS);
    SSL_CTX_set_options(context, SSL_OP_NO_RENEGOTIATION | SSL_OP_NO_COMPRESSION);
    // Each connection carries one request, so nothing would resume a session, and strangers could fill the cache.
    SSL_CTX_set_session_cache_mode(context, SSL_SESS_CACHE_OFF);
    SSL_CTX_set_options(context, SSL_OP_NO_TICKET);
    SSL_CTX_set_num_tickets(context, 0);
    if (SSL_CTX_use_certificate_chain_file(context, identity.CertificateFile.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(context, identity.KeyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_check_private_key(context) != 1) {
        const std::string reason = OpenSslReason();
        SSL_CTX_free(context);
        throw Engine::FileError("Cannot use the certificate " + identity.CertificateFile + " with the key " +
                                identity.KeyFile + ": " + reason);
    }
    return context;
}

int Listen(const std::string& host, std::uint16_t port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
    int listener = -1;
    for (const addrinfo* address = found; address && listener < 0; address = address->ai_next) {
        listener =
            socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address->ai_protocol);
        if (listener < 0) continue;
        // Only this: sharing the port as well would let a second server take half the requests unnoticed.
        const int yes = 1;
        setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (bind(listener, address->ai_addr, address->ai_addrlen) != 0 || listen(listener, SOMAXCONN) != 0) {
            close(listener);
            listener = -1;
        }
    }
    freeaddrinfo(found);
    return listener;
}

std::uint16_t BoundPort(int listener) {
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
}

void DescribePeer(const sockaddr_storage& address, std::string& text, int& port) {
    char buffer[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET6) {
        const auto& ip6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &ip6.sin6_addr, buffer, sizeof buffer);
        port = ntohs(ip6.sin6_port);
    } else {
        const auto& ip4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &ip4.sin_addr, buffer, sizeof buffer);
        port = ntohs(ip4.sin_port);
    }
    text = buffer;
}

// A TLS connection greets first: it waits for its peer's next handshake message, then in its address's line for a
// worker, and is handshaking while a worker takes that step; nothing else touches it then. A refused request may still
// be arriving, and closing on unread bytes would reset the connection before the refusal is read: its rest is read and
// dropped for a moment first.
enum class Stage { Greeting, Handshaking, Receiving, Working, Answering, Draining };

struct Connection {
    int Socket = -1;
    SSL* Tls = nullptr;
    Stage Now = Stage::Receiving;
    std::string Data;  // The request as it arrives, then the answer.
    std::size_t Held = 0;
    std::size_t HeadBytes = 0;  // 0 until the head is whole.
    std::size_t RequestBytes = 0;
    std::size_t Sent = 0;
    bool CloseAfterAnswer = false;  // A refusal: the request was not read.
    Clock::time_point Deadline;
    std::uint32_t Events = 0;
    std::string PeerAddress;
    int PeerPort = 0;
    Engine::Claimant Who;  // Its address and block, which its place, its handshake and its request count against.
    bool Counted = false;  // Its handshake is under way.
    bool InLine = false;   // It waits for a worker to take its handshake's next step.
};

// One step of a handshake, for a worker, and what came of it: 0 when the handshake is done, else what OpenSSL says.
struct Step {
    std::uint64_t Key = 0;
    SSL* Tls = nullptr;
};

struct Stepped {
    std::uint64_t Key = 0;
    int Outcome = 0;
};

struct Job {
    std::uint64_t Key = 0;
    std::string Request;
    std::string PeerAddress;
    int PeerPort = 0;
};

struct Done {
    std::uint64_t Key = 0;
    std::string Answer;
};

}  // namespace

class HttpServer::Listener {
public:
    Listener(const std::string& host, std::uint16_t port, const std::string& path, std::size_t maxBodyBytes,
             Handler handler, const HttpLimits& limits, const TlsIdentity& identity)
        : _limits(limits), _maxBodyBytes(maxBodyBytes) {
        std::signal(SIGPIPE, SIG_IGN);  // A peer that hangs up in the middle of a write fails that write.
        if (_limits.Workers == 0 || _limits.MaxConnections == 0 || _limits.MaxHandshakesPerAddress == 0 ||
            _limits.MaxHandshakesPerBlock == 0 || _limits.MaxWaitingRequests == 0)
            throw Engine::ArgumentError("A server needs a worker, a connection, a handshake and a waiting request",
                                        "limits");
        Route(path, std::move(handler));
        if (!identity.Empty()) _tls = LoadIdentity(identity);

        _listener = Listen(host, port);
        if (_listener < 0) {
            Release();
            throw Engine::InvalidOperationError("Cannot listen on " + host + ":" + std::to_string(port));
        }
        Port = BoundPort(_listener);
        _epoll = epoll_create1(EPOLL_CLOEXEC);
        _wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (_epoll < 0 || _wake < 0) {
            Release();
            throw Engine::InvalidOperationError("Cannot wait on connections");
        }
        Watch(_listener, ListenerKey, EPOLLIN, EPOLL_CTL_ADD);
        Watch(_wake, WakeKey, EPOLLIN, EPOLL_CTL_ADD);

        for (std::size_t i = 0; i < _limits.Workers; ++i) _workers.emplace_back([this] { Work(); });
        _loop = std::thread([this] { Loop(); });
    }

    ~Listener() {
        _stop = true;
        Wake();
        _loop.join();
        {
            const std::scoped_lock lock(_mutex);
            _stopping = true;
        }
        _work.notify_all();
        for (std::thread& worker : _workers) worker.join();
        for (auto& [key, connection] : _connections) Discard(connection);
        Release();
    }

    std::uint16_t Port = 0;

private:
    void Route(const std::string& path, Handler handler) {
        _router.set_payload_max_length(_maxBodyBytes);
        // Nothing is read for another path; ours is counted as it arrives.
        _router.set_pre_routing_handler([path](const httplib::Request& request, httplib::Response& response) {
            if (request.method == "POST" && request.path == path && !request.is_multipart_form_data())
                return httplib::Server::HandlerResponse::Unhandled;
            response.status = 404;
            return httplib::Server::HandlerResponse::Handled;
        });
        _router.Post(path, [maxBodyBytes = _maxBodyBytes, handler = std::move(handler)](
                               const httplib::Request& request, httplib::Response& response,
                               const httplib::ContentReader& read) {
            std::string body;
            const bool whole = read([&](const char* data, std::size_t size) {
                if (body.size() + size > maxBodyBytes) return false;
                body.append(data, size);
                return true;
            });
            if (whole)
                response.set_content(handler(body, request.remote_addr), "application/json");
            else
                response.status = 413;
        });
        // What went wrong is for the server's log, not for whoever asked.
        _router.set_exception_handler(
            [this](const httplib::Request&, httplib::Response& response, const std::exception_ptr& error) {
                try {
                    if (error) std::rethrow_exception(error);
                } catch (const std::exception& thrown) {
                    _failures.Exception(thrown, "HTTP handler");
                } catch (...) {
                    _failures.Error("HTTP handler: an unknown failure");
                }
                response.status = 500;
            });
    }

    void Release() {
        if (_listener >= 0) close(_listener);
        if (_epoll >= 0) close(_epoll);
        if (_wake >= 0) close(_wake);
        if (_tls) SSL_CTX_free(_tls);
        _listener = _epoll = _wake = -1;
        _tls = nullptr;
    }

    void Watch(int socket, std::uint64_t key, std::uint32_t events, int operation) {
        epoll_event event{};
        event.events = events;
        event.data.u64 = key;
        epoll_ctl(_epoll, operation, socket, &event);
    }

    void Wake() {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(_wake, &one, sizeof one);
    }

    using Entry = std::map<std::uint64_t, Connection>::iterator;

    void Loop() {
        std::vector<epoll_event> events(256);
        Clock::time_point nextSweep = Clock::now();
        while (!_stop) {
            const int count = epoll_wait(_epoll, events.data(), static_cast<int>(events.size()),
                                         static_cast<int>(SweepInterval.count()));
            for (int i = 0; i < count; ++i) {
                const std::uint64_t key = events[i].data.u64;
                if (key == ListenerKey) {
                    Accept();
                } else if (key == WakeKey) {
                    TakeAnswers();
                } else if (const Entry entry = _connections.find(key); entry != _connections.end()) {
                    if (entry->second.Now == Stage::Handshaking)
                        continue;  // Told before a worker took it; it is the worker's until the step is done.
                    if (events[i].events & EPOLLERR)
                        Close(entry);
                    else if (entry->second.Now == Stage::Greeting)
                        Greet(entry);
                    else if (entry->second.Now == Stage::Receiving)
                        Receive(entry);
                    else if (entry->second.Now == Stage::Answering)
                        Send(entry);
                    else if (entry->second.Now == Stage::Draining)
                        Drain(entry);
                    else if (events[i].events & EPOLLHUP)
                        Close(entry);  // Gone while its request is worked on; the answer will find nobody.
                }
            }
            KeepWithinBudget();
            if (const Clock::time_point now = Clock::now(); now >= nextSweep) {
                Sweep(now);
                nextSweep = now + SweepInterval;
            }
            HandOut();
        }
    }

    void Accept() {
        for (int i = 0; i < AcceptsAtOnce; ++i) {
            sockaddr_storage address{};
            socklen_t size = sizeof address;
            const int socket =
                accept4(_listener, reinterpret_cast<sockaddr*>(&address), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (socket < 0) {
                if (errno == EINTR || errno == ECONNABORTED || errno == EPROTO) continue;
                // Out of descriptors: make room, or stop accepting for a moment rather than spin.
                if ((errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) &&
                    !MakeRoomForConnection(nullptr)) {
                    Watch(_listener, ListenerKey, 0, EPOLL_CTL_MOD);
                    _acceptPausedUntil = Clock::now() + AcceptPause;
                }
                return;
            }
            Connection connection;
            DescribePeer(address, connection.PeerAddress, connection.PeerPort);
            connection.Who = Engine::Claimant::At(Engine::AddressGroup(connection.PeerAddress));
            if (!MakeRoomForConnection(&connection.Who)) {
                close(socket);
                continue;
            }
            const int yes = 1;
            setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
            connection.Socket = socket;
            connection.Deadline = Clock::now() + _limits.RequestTime;
            if (_tls) {
                connection.Tls = SSL_new(_tls);
                if (!connection.Tls || !MakeRoomForHandshake(connection.Who)) {
                    if (connection.Tls) SSL_free(connection.Tls);
                    ERR_clear_error();
                    close(socket);
                    continue;
                }
                SSL_set_fd(connection.Tls, socket);
                SSL_set_accept_state(connection.Tls);
                connection.Now = Stage::Greeting;
                connection.Counted = true;
            }
            const std::uint64_t key = _nextKey++;
            connection.Events = EPOLLIN;
            Watch(socket, key, EPOLLIN, EPOLL_CTL_ADD);
            // The older, the sooner it gives way.
            const double rank = -static_cast<double>(key);
            if (connection.Counted) _handshakes.Add(key, connection.Who, 1, rank);
            _open.Add(key, connection.Who, 1, rank);
            _connections.emplace(key, std::move(connection));
        }
    }

    // At its address's or its block's most, a handshake under way gives way to the newcomer's, as the unit chooses;
    // false where a worker has each that would.
    bool MakeRoomForHandshake(const Engine::Claimant& who) {
        const Engine::Admission::Verdict verdict = _handshakes.VerdictFor(
            who, 1, [this](Engine::Admission::Place key) { return _connections.at(key).Now != Stage::Handshaking; });
        for (const Engine::Admission::Place key : verdict.GiveWay) Close(_connections.find(key));
        return verdict.Admitted;
    }

    // The peer's next handshake message has come, or it has hung up while waiting in line.
    void Greet(Entry entry) {
        Connection& connection = entry->second;
        if (connection.InLine) return Close(entry);
        SetEvents(entry, 0);
        connection.InLine = true;
        _stepTurns.Push(entry->first, connection.Who, entry->first);
    }

    // Gives the workers the next step of each block's handshakes in turn, and within a block of each address's, while
    // some worker has none.
    void HandOut() {
        std::vector<Step> steps;
        while (_stepsOut + steps.size() < _limits.Workers) {
            const std::optional<std::uint64_t> key = _stepTurns.Pop();
            if (!key) break;
            // Out of the loop's sight while a worker has it, so that a hang-up cannot wake the loop again and again.
            Connection& connection = _connections.at(*key);
            connection.InLine = false;
            connection.Now = Stage::Handshaking;
            epoll_ctl(_epoll, EPOLL_CTL_DEL, connection.Socket, nullptr);
            connection.Events = 0;
            steps.push_back({*key, connection.Tls});
        }
        if (steps.empty()) return;
        _stepsOut += steps.size();
        {
            const std::scoped_lock lock(_mutex);
            _steps.insert(_steps.end(), steps.begin(), steps.end());
        }
        if (steps.size() == 1)
            _work.notify_one();
        else
            _work.notify_all();
    }

    void Greeted(Entry entry, int outcome) {
        Connection& connection = entry->second;
        connection.Now = Stage::Greeting;
        if (outcome == SSL_ERROR_WANT_READ || outcome == SSL_ERROR_WANT_WRITE) {
            connection.Events = outcome == SSL_ERROR_WANT_READ ? EPOLLIN : EPOLLOUT;
            return Watch(connection.Socket, entry->first, connection.Events, EPOLL_CTL_ADD);
        }
        if (outcome != SSL_ERROR_NONE) return Close(entry);
        LeaveHandshakes(entry->first, connection);
        connection.Now = Stage::Receiving;
        connection.Events = EPOLLIN;
        Watch(connection.Socket, entry->first, EPOLLIN, EPOLL_CTL_ADD);
        Receive(entry);  // The request may have come with the handshake's last message.
    }

    void LeaveHandshakes(std::uint64_t key, Connection& connection) {
        if (!std::exchange(connection.Counted, false)) return;
        _handshakes.Remove(key);
        if (std::exchange(connection.InLine, false)) _stepTurns.Take(key);
    }

    static bool IsUnfinished(Stage stage) {
        return stage == Stage::Greeting || stage == Stage::Receiving || stage == Stage::Draining;
    }

    // Where every place is taken, one that is still sending its request gives way, else one that is slow to take its
    // answer, as the unit chooses for `who`; or where nobody is known to ask (the process is out of descriptors), from
    // whoever holds the most. Whoever fills the server so makes room from its own, also with one connection at each of
    // many addresses of a block, and a player's connection, older than a stranger's, stays.
    bool MakeRoomForConnection(const Engine::Claimant* who) {
        for (const auto may : {&IsUnfinished, +[](Stage stage) { return stage == Stage::Answering; }}) {
            const auto mayGiveWay = [&](Engine::Admission::Place key) { return may(_connections.at(key).Now); };
            const Engine::Admission::Verdict verdict =
                who ? _open.VerdictFor(*who, 1, mayGiveWay) : _open.VerdictToFree(1, mayGiveWay);
            if (!verdict) continue;
            for (const Engine::Admission::Place key : verdict.GiveWay) Close(_connections.find(key));
            return true;
        }
        return false;
    }

    void Receive(Entry entry) {
        Connection& connection = entry->second;
        char buffer[ReadChunk];
        for (;;) {
            // Never past the head's limit before the head is whole, nor past the request after.
            const std::size_t wanted = connection.HeadBytes ? connection.RequestBytes : _limits.MaxHeadBytes + 1;
            const std::size_t room = std::min(sizeof buffer, wanted - connection.Data.size());
            ssize_t count = 0;
            if (connection.Tls) {
                ERR_clear_error();
                const int read = SSL_read(connection.Tls, buffer, static_cast<int>(room));
                if (read <= 0) {
                    const int error = SSL_get_error(connection.Tls, read);
                    if (error == SSL_ERROR_WANT_READ) return SetEvents(entry, EPOLLIN);
                    if (error == SSL_ERROR_WANT_WRITE) return SetEvents(entry, EPOLLOUT);
                    ERR_clear_error();
                    return Close(entry);
                }
                count = read;
            } else {
                count = recv(connection.Socket, buffer, room, 0);
                if (count < 0 && errno == EINTR) continue;
                if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return SetEvents(entry, EPOLLIN);
                if (count <= 0) return Close(entry);
            }

            const std::size_t before = connection.Data.size();
            connection.Data.append(buffer, static_cast<std::size_t>(count));
            Account(connection);
            if (!connection.HeadBytes) {
                const std::size_t end = connection.Data.find("\r\n\r\n", before < 3 ? 0 : before - 3);
                if (end == std::string::npos) {
                    if (connection.Data.size() > _limits.MaxHeadBytes) return Refuse(entry, 431);
                    continue;
                }
                connection.HeadBytes = end + 4;
                const Verdict verdict =
                    Examine(std::string_view(connection.Data).substr(0, connection.HeadBytes), _limits, _maxBodyBytes);
                if (verdict.Refused) return Refuse(entry, verdict.Refused);
                connection.RequestBytes = connection.HeadBytes + verdict.BodyBytes;
                connection.Data.reserve(connection.RequestBytes);
                Account(connection);
            }
            if (connection.Data.size() >= connection.RequestBytes) return Dispatch(entry);
        }
    }

    // The request waits for a worker in its block's and address's turn. Where `MaxWaitingRequests` wait already, the
    // requests of whoever has the most waiting give way to it, the latest first, and are refused with 503.
    void Dispatch(Entry entry) {
        Connection& connection = entry->second;
        connection.Data.resize(connection.RequestBytes);  // One request a connection: what follows is not read.
        const Engine::Claimant& who = connection.Who;
        Engine::Admission::Verdict verdict;
        {
            const std::scoped_lock lock(_mutex);
            verdict = _waiting.VerdictFor(who);
            for (const Engine::Admission::Place place : verdict.GiveWay) {
                _jobs.Take(place);
                _waiting.Remove(place);
            }
            if (verdict) {
                _waiting.Add(entry->first, who, 1, static_cast<double>(_nextJob++));
                _jobs.Push(entry->first, who,
                           {entry->first, std::move(connection.Data), connection.PeerAddress, connection.PeerPort});
            }
        }
        for (const Engine::Admission::Place place : verdict.GiveWay) {
            if (const Entry given = _connections.find(place); given != _connections.end()) Refuse(given, 503);
        }
        if (!verdict) return Refuse(entry, 503);
        connection.Now = Stage::Working;
        SetEvents(entry, 0);
        connection.Data.clear();
        _work.notify_one();
    }

    void Refuse(Entry entry, int status) {
        Connection& connection = entry->second;
        connection.CloseAfterAnswer = true;
        StartAnswer(entry, Refusal(status));
    }

    void StartAnswer(Entry entry, std::string answer) {
        Connection& connection = entry->second;
        connection.Data = std::move(answer);
        connection.Sent = 0;
        connection.Now = Stage::Answering;
        connection.Deadline = Clock::now() + _limits.AnswerTime;
        Account(connection);
        Send(entry);
    }

    void Send(Entry entry) {
        Connection& connection = entry->second;
        while (connection.Sent < connection.Data.size()) {
            const char* data = connection.Data.data() + connection.Sent;
            const std::size_t size = connection.Data.size() - connection.Sent;
            if (connection.Tls) {
                ERR_clear_error();
                const int written =
                    SSL_write(connection.Tls, data, static_cast<int>(std::min<std::size_t>(size, 1 << 30)));
                if (written <= 0) {
                    const int error = SSL_get_error(connection.Tls, written);
                    if (error == SSL_ERROR_WANT_WRITE) return SetEvents(entry, EPOLLOUT);
                    if (error == SSL_ERROR_WANT_READ) return SetEvents(entry, EPOLLIN);
                    ERR_clear_error();
                    return Close(entry);
                }
                connection.Sent += static_cast<std::size_t>(written);
            } else {
                const ssize_t written = send(connection.Socket, data, size, MSG_NOSIGNAL);
                if (written < 0 && errno == EINTR) continue;
                if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return SetEvents(entry, EPOLLOUT);
                if (written <= 0) return Close(entry);
                connection.Sent += static_cast<std::size_t>(written);
            }
        }
        if (connection.CloseAfterAnswer) {
            shutdown(connection.Socket, SHUT_WR);
            connection.Now = Stage::Draining;
            connection.Deadline = Clock::now() + DrainTime;
            connection.Data = {};
            Account(connection);
            SetEvents(entry, EPOLLIN);
            return Drain(entry);
        }
        if (connection.Tls) {
            ERR_clear_error();
            SSL_shutdown(connection.Tls);  // Says the answer is whole; the peer's reply is not awaited.
            ERR_clear_error();
        }
        Close(entry);
    }

    void Drain(Entry entry) {
        char buffer[ReadChunk];
        for (int reads = 0; reads < 4;) {  // A fast sender is read a little at each turn, like the others.
            const ssize_t count = recv(entry->second.Socket, buffer, sizeof buffer, 0);
            if (count > 0) {
                ++reads;
                continue;
            }
            if (count < 0 && errno == EINTR) continue;
            if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            return Close(entry);
        }
    }

    void SetEvents(Entry entry, std::uint32_t events) {
        if (entry->second.Events == events) return;
        entry->second.Events = events;
        Watch(entry->second.Socket, entry->first, events, EPOLL_CTL_MOD);
    }

    void Account(Connection& connection) {
        _held += connection.Data.capacity();
        _held -= connection.Held;
        connection.Held = connection.Data.capacity();
        _peak = std::max(_peak, _held);
    }

    void Discard(Connection& connection) {
        if (connection.Tls) SSL_free(connection.Tls);
        close(connection.Socket);
        _held -= connection.Held;
    }

    // Never while a worker has the connection.
    void Close(Entry entry) {
        if (entry->second.Now == Stage::Working) {  // Its request, if it still waits, is for nobody now.
            const std::scoped_lock lock(_mutex);
            _jobs.Take(entry->first);
            _waiting.Remove(entry->first);
        }
        LeaveHandshakes(entry->first, entry->second);
        _open.Remove(entry->first);
        Discard(entry->second);
        _connections.erase(entry);
        _peakConnections = std::max(_peakConnections, _connections.size() + 1);
        if ((_peak > TrimAbove && _held < _peak / 4) ||
            (_peakConnections > TrimAboveConnections && _connections.size() < _peakConnections / 4)) {
            malloc_trim(0);
            _peak = _held;
            _peakConnections = _connections.size();
        }
    }

    // The requests still arriving go first, then the answers still waiting to be taken, each of whoever holds the most
    // connections, as for a newcomer.
    void KeepWithinBudget() {
        for (const Stage stage : {Stage::Receiving, Stage::Answering}) {
            while (_held > _limits.MaxBufferedBytes) {
                const Engine::Admission::Verdict verdict = _open.VerdictToFree(
                    1, [&](Engine::Admission::Place key) { return _connections.at(key).Now == stage; });
                if (!verdict) break;
                Close(_connections.find(verdict.GiveWay.front()));
            }
        }
    }

    void Sweep(Clock::time_point now) {
        for (Entry entry = _connections.begin(); entry != _connections.end();) {
            const Entry next = std::next(entry);
            const Connection& connection = entry->second;
            const bool withWorker = connection.Now == Stage::Working || connection.Now == Stage::Handshaking;
            if (!withWorker && now >= connection.Deadline) {
                if (connection.Now == Stage::Receiving && !connection.Tls) {
                    const std::string late = Refusal(408);
                    [[maybe_unused]] const ssize_t sent =
                        send(connection.Socket, late.data(), late.size(), MSG_NOSIGNAL);
                }
                Close(entry);
            }
            entry = next;
        }
        if (_acceptPausedUntil && now >= *_acceptPausedUntil) {
            _acceptPausedUntil.reset();
            Watch(_listener, ListenerKey, EPOLLIN, EPOLL_CTL_MOD);
        }
    }

    void TakeAnswers() {
        std::uint64_t ignored = 0;
        [[maybe_unused]] const ssize_t read = ::read(_wake, &ignored, sizeof ignored);
        std::vector<Done> done;
        std::vector<Stepped> stepped;
        {
            const std::scoped_lock lock(_mutex);
            done.swap(_done);
            stepped.swap(_stepped);
        }
        _stepsOut -= stepped.size();
        for (const Stepped& step : stepped) {
            if (const Entry entry = _connections.find(step.Key); entry != _connections.end())
                Greeted(entry, step.Outcome);
        }
        for (Done& answer : done) {
            const Entry entry = _connections.find(answer.Key);
            if (entry == _connections.end()) continue;
            if (answer.Answer.empty()) {
                Close(entry);
                continue;
            }
            StartAnswer(entry, std::move(answer.Answer));
        }
    }

    void Work() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(_mutex);
                _work.wait(lock, [this] { return _stopping || !_jobs.Empty() || !_steps.empty(); });
                if (_stopping) return;
                if (!_steps.empty() && (_jobs.Empty() || _stepNext)) {
                    _stepNext = false;
                    const Step step = _steps.front();
                    _steps.pop_front();
                    lock.unlock();
                    TakeStep(step);
                    continue;
                }
                job = std::move(*_jobs.Pop());
                _waiting.Remove(job.Key);
                _stepNext = true;
            }
            Exchange exchange(job.Request, job.PeerAddress, job.PeerPort);
            const bool answered = Engine::Guarded(
                [&] {
                    bool closed = false;
                    _router.process_request(exchange, /*close_connection*/ true, closed, nullptr);
                },
                _failures, "HTTP request");
            if (!answered) exchange.Answer = Refusal(500);
            job.Request = {};
            {
                const std::scoped_lock lock(_mutex);
                _done.push_back({job.Key, std::move(exchange.Answer)});
            }
            Wake();
        }
    }

    // The socket is not blocking, so the step does what the bytes that have come allow, and no more.
    void TakeStep(const Step& step) {
        ERR_clear_error();
        const int done = SSL_do_handshake(step.Tls);
        const int outcome = done == 1 ? SSL_ERROR_NONE : SSL_get_error(step.Tls, done);
        ERR_clear_error();
        {
            const std::scoped_lock lock(_mutex);
            _stepped.push_back({step.Key, outcome});
        }
        Wake();
    }

    const HttpLimits _limits;
    const std::size_t _maxBodyBytes;
    // Whoever sends a request can make it fail, as often as it likes.
    Engine::Log::Throttle _failures{"Failed HTTP requests"};
    Router _router;
    SSL_CTX* _tls = nullptr;
    int _listener = -1;
    int _epoll = -1;
    int _wake = -1;

    // The loop's own.
    std::map<std::uint64_t, Connection> _connections;  // In the order they came.
    std::uint64_t _nextKey = 2;
    std::size_t _held = 0;
    std::size_t _peak = 0;
    std::size_t _peakConnections = 0;
    std::optional<Clock::time_point> _acceptPausedUntil;
    // Every open connection, and the TLS handshakes under way, by their keys.
    Engine::Admission _open{{.Table = static_cast<double>(_limits.MaxConnections)}};
    Engine::Admission _handshakes{{.PerBlock = static_cast<double>(_limits.MaxHandshakesPerBlock),
                                   .PerAddress = static_cast<double>(_limits.MaxHandshakesPerAddress)}};
    // The handshakes whose next step waits for a worker, by their connections' keys.
    Engine::Turns<std::uint64_t> _stepTurns;
    std::size_t _stepsOut = 0;  // Steps given to the workers and not yet told back.
    std::atomic<bool> _stop = false;

    std::mutex _mutex;
    std::condition_variable _work;
    Engine::Turns<Job> _jobs;  // By their connections' keys.
    Engine::Admission _waiting{{.Table = static_cast<double>(_limits.MaxWaitingRequests)}};  // Of `_jobs`.
    std::uint64_t _nextJob = 0;
    std::deque<Step> _steps;
    bool _stepNext = false;  // While requests and steps both wait, the workers take one and the other in turn.
    std::vector<Done> _done;
    std::vector<Stepped> _stepped;
    bool _stopping = false;

    std::thread _loop;
    std::vector<std::thread> _workers;
};

HttpServer::HttpServer(const std::string& host, std::uint16_t port, const std::string& path, std::size_t maxBodyBytes,
                       Handler handler, const HttpLimits& limits, const TlsIdentity& identity)
    : _listener(std::make_unique<Listener>(host, port, path, maxBodyBytes, std::move(handler), limits, identity)),
      _port(_listener->Port) {}

HttpServer::~HttpServer() = default;

}  // namespace Online
