/*
 * Checks how an event group picks a handler by code and optional sub-code, and what becomes of
 * events that arrive while it is inactive. The fixture's handlers write their calls into _calls,
 * so the expected strings show who was called and in which order. Set and SetActive change the
 * routing between events.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/network/room/relay_event_group.h"
#include "tests/support/log_capture.h"

namespace GameCore::Network::RelayIntegration {
namespace {

using HandlerSystem::ActionEventHandler;
using testing::ElementsAre;

constexpr uint8_t Code = 100;
constexpr UserId Sender{UserTag::Player, 7};

class EventGroup : public testing::Test {
protected:
    // Notes the name and the sub-code of each call, and answers `handles`.
    std::shared_ptr<ActionEventHandler> Handler(std::string name, bool handles = true) {
        return std::make_shared<ActionEventHandler>(
            &_log, [this, name, handles](std::optional<uint8_t> subCode, MessagePack::Bytes, UserId sender) {
                EXPECT_EQ(sender, Sender);
                // The note is the name with the sub-code, as in "one1", or with a dash when there
                // is none, as in "second-".
                _calls.push_back(name + (subCode ? std::to_string(*subCode) : "-"));
                return handles;
            });
    }

    void Receive(std::optional<uint8_t> subCode) { _group.Handle(Code, subCode, {}, Sender, false); }

    Testing::LogCapture _log;
    std::vector<std::string> _calls;
    RelayEventGroup _group{2};
};

TEST_F(EventGroup, SubCodeHandlersKeepTheWholeCodeHandlerAsFallbackAndItsReplacement) {
    _group.SetActive(true);
    _group.Set(Code, {}, Handler("whole"));
    _group.Set(Code, 1, Handler("one"));
    _group.Set(Code, 2, Handler("two", false));
    // Sub-code 1 ends at its own handler. For 2 the handler answers false, so the event goes on to
    // the fallback, and 3 has no handler of its own and goes there directly.
    for (const std::optional<uint8_t> subCode : {std::optional<uint8_t>(1), {2}, {3}, {}}) Receive(subCode);
    EXPECT_THAT(_calls, ElementsAre("one1", "two2", "whole2", "whole3"));
    EXPECT_EQ(_log.Errors.size(), 1u);  // A table cannot dispatch an event without a sub-code.

    _calls.clear();
    // Only the fallback is exchanged. The handler of sub-code 1 stays, as the next two events
    // show.
    _group.Set(Code, {}, Handler("next"));
    EXPECT_TRUE(_log.HasWarning("Replace event channel 100 handler to MultiChannelEventHandlerWithFallback ["));
    for (const std::optional<uint8_t> subCode : {std::optional<uint8_t>(1), {3}}) Receive(subCode);
    EXPECT_THAT(_calls, ElementsAre("one1", "next3"));
}

TEST_F(EventGroup, AWholeCodeHandlerReplacesAnotherAndUnhandledEventsAreNamed) {
    _group.SetActive(true);
    _group.Set(Code, {}, Handler("first"));
    _group.Set(Code, {}, Handler("second", false));
    EXPECT_TRUE(_log.HasWarning("Replace event channel 100 handler to "));
    // Without sub-code handlers, an event that has no sub-code is delivered. The handler answers
    // false, so the event is reported as unhandled, with XXX in place of the sub-code.
    Receive({});
    _group.Handle(Code + 1, 4, {}, Sender, false);
    EXPECT_THAT(_calls, ElementsAre("second-"));
    EXPECT_TRUE(_log.HasWarning("Unhandled message 100:XXX"));
    EXPECT_TRUE(_log.HasWarning("Unhandled message 101:4"));
}

TEST_F(EventGroup, AnInactiveGroupHoldsOnlyMarkedEventsAndReplaysEachOnce) {
    _group.Set(Code, {}, Handler("h"));
    _group.Handle(Code, 1, {}, Sender, true);
    // This event lacks the mark, so it is dropped while 1 and 3 wait.
    _group.Handle(Code, 2, {}, Sender, false);
    _group.Handle(Code, 3, {}, Sender, true);
    _group.SetActive(true);
    // Activating again replays nothing, because the first activation already used up the held
    // events.
    _group.SetActive(true);
    _group.SetActive(false);
    _group.Handle(Code, 4, {}, Sender, true);
    EXPECT_THAT(_calls, ElementsAre("h1", "h3"));
    _group.SetActive(true);
    EXPECT_THAT(_calls, ElementsAre("h1", "h3", "h4"));
}

}
}
