// How request texts reach a backend and its answers come back: inside the process, or over HTTP.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/online/backend/protocol.h"

namespace Online {

class IBackendLink {
public:
    // Empty when the backend could not be reached.
    using Answer = std::optional<std::string>;
    // What came back for one request.
    struct Reply {
        Answer Text;
        // Why there is no text: the backend cannot be reached, or cannot be proven, or speaks another scheme.
        BackendError Failure = BackendError::Unreachable;
    };

    virtual ~IBackendLink() = default;
    // A request is delivered even if the link is destroyed right after: the last save of a run depends on it.
    virtual void Send(std::string request) = 0;
    // Those that have arrived: one for every request, in the order sent.
    virtual std::vector<Reply> TakeAnswers() = 0;
    // Where the backend is, as the player gave it; empty for one inside the process.
    virtual std::string Address() const = 0;
};

// Runs `handle` inside Send, so that a game on a virtual clock stays repeatable.
std::unique_ptr<IBackendLink> MakeEmbeddedBackendLink(std::function<IBackendLink::Answer(std::string_view)> handle);

// Waits for the network on a thread of its own. `address` is "http://host:port" or "https://host[:port]"; an https
// server is checked against the system's authorities, or those in the PEM file `trustedCertificates`. Each request
// that gets no answer is logged as a warning, with the underlying error.
std::unique_ptr<IBackendLink> MakeHttpBackendLink(const std::string& address,
                                                  const std::string& trustedCertificates = {});

}  // namespace Online
