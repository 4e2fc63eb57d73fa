/*
 * Turns the ways a backend fetch can go wrong into a log line and a simple outcome: false for a
 * bad result code or an unreadable text, and a call to the next step for a failed request.
 */
#include "game/data/backend_documents.h"

#include "game/core/logging/debug_log.h"
#include "platform/base/json/reader.h"

namespace GameCore::DataContexts {

using namespace Logging;

// The catch also covers `read`, so an error halfway through gives false after `read` has already
// stored some fields.
bool TryReadDocument(const std::string& text, const std::function<void(Json::Reader&)>& read) {
    try {
        Json::Reader reader(text);
        if (reader.Read() && reader.TokenType() == Json::Token::StartObject) {
            read(reader);
            return true;
        }
        DebugLog::Warning(LogCtg::Data, "Invalid json data format");
    } catch (const Engine::Error& error) {
        DebugLog::Warning(LogCtg::Data, "Invalid json data format: " + error.Message());
    }
    return false;
}

bool CheckDocumentCode(std::string_view title, Backend::ResultCode code) {
    if (code == Backend::ResultCode::Success) return true;
    DebugLog::WarningFormat(LogCtg::BackEnd, "{0} warning. Code: {1}", title, code);
    return false;
}

// Only the pointer `format` is captured, so it must outlive the request, as a string literal does.
Backend::BackendApiResponseFailed LogFailure(Engine::Owner owner, const char* format, Engine::Callback<> next) {
    return {owner, [format, next](Backend::BackendResponseType type, Backend::BackendError code) {
                DebugLog::ErrorFormat(LogCtg::BackEnd, format, type, code);
                next();
            }};
}

Backend::BackendApiResponseFailed OnAnyFailure(Engine::Callback<> next) {
    return {next.GetOwner(), [next](Backend::BackendResponseType, Backend::BackendError) { next(); }};
}

}
