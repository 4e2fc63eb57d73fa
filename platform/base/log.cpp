/*
 * Counts errors and prints lines that are severe enough on the calling thread, then hands the line
 * to the listeners of `Received`. Listeners run on the main thread: a line from there reaches them
 * before `Write` returns, while one from another thread is copied and posted to the loop, up to a
 * limit.
 */
#include "platform/base/log.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

#include "platform/base/errors.h"
#include "platform/base/loop.h"

namespace Engine::Log {
namespace {

// Read while statics are made, on the thread that goes on to run `main`.
const std::thread::id mainThread = std::this_thread::get_id();
const Tracked logLife;
// `Loop::Post` wants an Owner taken on the main thread, so one is taken here for other threads to
// pass.
const Owner logOwner = logLife;
std::atomic<LogType> consoleLevel = LogType::Warning;
std::atomic<int> errorCount = 0;
// Lines from other threads wait for the main thread's next frame; a program that steps no frames (the server) or a
// thread that logs faster than frames pass would otherwise keep them all.
constexpr int MostWaitingNotices = 4096;
std::atomic<int> waitingNotices = 0;

// Counted out when the loop runs the notice or lets it go unrun.
struct WaitingNotice {
    WaitingNotice() = default;
    WaitingNotice(const WaitingNotice&) = delete;
    // Lies behind a shared pointer, so copies of the posted action count once.
    ~WaitingNotice() { --waitingNotices; }
};
// In the last stage, so that errors logged by earlier stages are cleared too.
const ResetHook resetErrorCount([] { errorCount = 0; }, ResetHook::Last);

std::string WithoutMarkup(std::string_view text) {
    std::string plain;
    while (!text.empty()) {
        // A tag that never closes is kept as text: "<b>Hi</b> <color=red" gives "Hi <color=red".
        const bool tag = text.starts_with("<color=") || text.starts_with("</color>") || text.starts_with("<b>") ||
                         text.starts_with("</b>");
        const size_t end = tag ? text.find('>') : text.npos;
        if (end == text.npos) plain += text.front();
        text.remove_prefix(end == text.npos ? 1 : end + 1);
    }
    return plain;
}

void Notify(LogType type, const std::string& text, const std::string& context) {
    static bool notifying = false;
    if (notifying) return;
    notifying = true;
    // A handler's exception is logged while `notifying` is still set, so that line does not go
    // back to the handlers.
    Guarded([&] { Received().Invoke(text, context, type); });
    notifying = false;
}

}

void Write(LogType type, std::string_view text, std::string_view context) {
    if (Severity(type) == Severity(LogType::Error)) ++errorCount;
    if (Severity(type) >= Severity(consoleLevel)) {
        const std::string about = context.empty() ? "" : " (" + std::string(context) + ")";
        std::fprintf(stderr, "%s: %s%s\n", EnumName(type).c_str(), WithoutMarkup(text).c_str(), about.c_str());
    }
    if (std::this_thread::get_id() == mainThread) return Notify(type, std::string(text), std::string(context));
    // `fetch_add` gives the count before this line: at 4095 it is still posted, at 4096 only its
    // notice is dropped.
    if (waitingNotices.fetch_add(1) >= MostWaitingNotices) {
        --waitingNotices;
        return;
    }
    auto waiting = std::make_shared<WaitingNotice>();
    Loop::Post(logOwner,
               [type, line = std::string(text), from = std::string(context), waiting] { Notify(type, line, from); });
}

void Exception(const std::exception& error, std::string_view context) {
    Write(LogType::Exception, Describe(error), context);
}

Event<const std::string&, const std::string&, LogType>& Received() {
    static Event<const std::string&, const std::string&, LogType> event;
    return event;
}

void SetConsoleLevel(LogType level) { consoleLevel = level; }

int ErrorCount() { return errorCount; }

// The enum's values do not ascend with severity (Error is 0, Log is 3), so levels are compared
// through this.
int Severity(LogType type) { return type == LogType::Log ? 0 : type == LogType::Warning ? 1 : 2; }

}
