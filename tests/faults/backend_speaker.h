// Speaks the backend's wire format over loopback HTTP, one blocking request at a time, so that a test knows exactly
// which of its requests were answered before the server went away.
#pragma once

#include <optional>
#include <string>

#include "platform/base/json/value.h"
#include "platform/online/backend/protocol.h"
#include "platform/online/http/http.h"
#include "tests/support/device_code.h"

namespace Testing {

class BackendSpeaker {
public:
    explicit BackendSpeaker(const std::string& address) : _http(address) {}

    // The whole answer, or none when the server could not be reached or went away before answering.
    std::optional<Json::Value> Ask(const std::string& operation, const Json::Value& parameters = {}) {
        const Json::Value request =
            Json::Value::Object({{"Operation", operation}, {"Ticket", Ticket}, {"Parameters", parameters}});
        const std::optional<std::string> answer = _http.Post(Online::BackendRequestPath, request.ToString());
        if (!answer) return std::nullopt;
        return Json::Value::Parse(*answer);
    }

    // The function's result, {"Code", "Data"}, or the request's {"Error"}.
    std::optional<Json::Value> Call(const std::string& function, const Json::Value& parameter = {}) {
        const auto answer = Ask("CallFunction", Json::Value::Object({{"Name", function}, {"Parameter", parameter}}));
        if (!answer || answer->Contains("Error")) return answer;
        return (*answer)["Result"]["FunctionResult"];
    }

    // True once signed in. `device` names the device, whose code is Testing::DeviceCode(device).
    bool LogIn(const std::string& device, bool create) {
        const auto parameters = Json::Value::Object({{"DeviceId", Testing::DeviceCode(device)}, {"Create", create}});
        const auto answer = Ask("LoginWithDevice", parameters);
        if (!answer || !answer->Contains("Result")) return false;
        Ticket = (*answer)["Result"]["Ticket"].AsText();
        Id = (*answer)["Result"]["PlayerId"].AsText();
        return true;
    }

    std::string Ticket, Id;

private:
    Online::HttpClient _http;
};

}  // namespace Testing
