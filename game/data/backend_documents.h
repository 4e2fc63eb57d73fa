// What the contexts share when they fetch a document from the backend and read it.
#pragma once

#include <functional>

#include "game/backend/backend_results.h"

namespace Json {
class Reader;
}

namespace GameCore::DataContexts {

// Calls `read` with a reader on the text's opening brace. False, with a warning, when the text is no JSON object or
// the reading fails.
bool TryReadDocument(const std::string& text, const std::function<void(Json::Reader&)>& read);

// True for Success; any other code is logged under the document's title.
bool CheckDocumentCode(std::string_view title, Backend::ResultCode code);

// A failure callback that logs the error, with the response type and the code in `format`, and then calls `next`.
Backend::BackendApiResponseFailed LogFailure(Engine::Owner owner, const char* format, Engine::Callback<> next = {});

// A failure callback that only calls `next`.
Backend::BackendApiResponseFailed OnAnyFailure(Engine::Callback<> next);

}
