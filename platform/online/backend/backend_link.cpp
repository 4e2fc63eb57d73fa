/*
 * Carries request texts to a backend and gathers the replies until TakeAnswers empties them. The
 * embedded link calls a function on the caller's thread, so its reply exists when Send returns.
 * The HTTP link passes requests to a worker thread, and one mutex guards both the queue going out
 * and the replies coming back. Both add one reply per request in sending order, which the client
 * relies on to pair them.
 */
#include "platform/online/backend/backend_link.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/base/log.h"
#include "platform/online/backend/protocol.h"
#include "platform/online/http/http.h"

namespace Online {
namespace {

class EmbeddedBackendLink final : public IBackendLink {
public:
    explicit EmbeddedBackendLink(std::function<Answer(std::string_view)> handle) : _handle(std::move(handle)) {}

    // Sets the text alone. If `handle` returns nothing, Failure keeps its default, Unreachable.
    void Send(std::string request) override { _answers.push_back({_handle(request)}); }
    std::vector<Reply> TakeAnswers() override { return std::exchange(_answers, {}); }
    std::string Address() const override { return {}; }

private:
    std::function<Answer(std::string_view)> _handle;
    std::vector<Reply> _answers;
};

BackendError FailureOf(HttpFailure failure) {
    switch (failure) {
        case HttpFailure::NoServer: return BackendError::Unreachable;
        case HttpFailure::Untrusted: return BackendError::UntrustedCertificate;
        case HttpFailure::OtherHost: return BackendError::CertificateForAnotherHost;
        case HttpFailure::SpeaksHttps: return BackendError::ServerSpeaksHttps;
        case HttpFailure::SpeaksHttp: return BackendError::ServerSpeaksHttp;
        // Falls out of the switch to the general error below, as would a value outside the enum.
        case HttpFailure::NoAnswer: break;
    }
    return BackendError::UnreadableAnswer;
}

// One request at a time, so that the backend sees them in the order sent.
class HttpBackendLink final : public IBackendLink {
public:
    HttpBackendLink(const std::string& address, const std::string& trustedCertificates)
        : _address(address),
          _http(address, trustedCertificates),
          _worker([this](std::stop_token closing) { Work(closing); }) {}

    void Send(std::string request) override {
        const std::scoped_lock lock(_mutex);
        _requests.push_back(std::move(request));
        _wake.notify_one();
    }

    std::vector<Reply> TakeAnswers() override {
        const std::scoped_lock lock(_mutex);
        return std::exchange(_answers, {});
    }

    std::string Address() const override { return _address; }

private:
    // The lock is held except during the HTTP call, so Send and TakeAnswers do not wait for the
    // network.
    void Work(const std::stop_token& closing) {
        std::unique_lock lock(_mutex);
        // After a stop request the wait still returns true while requests remain, so the queue is
        // worked off before the thread ends. With three left, if the second gets no text, the
        // third is not sent.
        while (_wake.wait(lock, closing, [this] { return !_requests.empty(); })) {
            // Moved out of the queue, since Send may add to it once the lock is released.
            const std::string request = std::move(_requests.front());
            _requests.pop_front();
            lock.unlock();
            HttpError error;
            Reply reply{_http.Post(BackendRequestPath, request, &error)};
            // A game that is closing does not wait out one time-out for each request.
            if (!reply.Text && closing.stop_requested()) return;
            if (!reply.Text) {
                reply.Failure = FailureOf(error.Failure);
                Engine::Log::Warning("The backend gave no answer: " + error.Message);
            }
            // Needed for the push, and the next wait has to start with the lock held.
            lock.lock();
            _answers.push_back(std::move(reply));
        }
    }

    const std::string _address;
    HttpClient _http;
    std::mutex _mutex;
    // The _any kind, because the plain condition variable has no wait that takes a stop token.
    std::condition_variable_any _wake;
    std::deque<std::string> _requests;
    std::vector<Reply> _answers;
    std::jthread _worker;  // Last: it has to end before the rest goes.
};

}  // namespace

std::unique_ptr<IBackendLink> MakeEmbeddedBackendLink(std::function<IBackendLink::Answer(std::string_view)> handle) {
    return std::make_unique<EmbeddedBackendLink>(std::move(handle));
}

std::unique_ptr<IBackendLink> MakeHttpBackendLink(const std::string& address, const std::string& trustedCertificates) {
    return std::make_unique<HttpBackendLink>(address, trustedCertificates);
}

}  // namespace Online
