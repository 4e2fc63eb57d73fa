/*
 * Runs whole clients against a shared room service and checks that their sessions agree on slots,
 * bots, events, timers and results. Tests join clients through the rig, act on one of them, let
 * the loop run so that messages arrive, and then read the state of another. Most messages go
 * through a session's NetworkChannel, which holds events of an inactive group for later. Checks
 * made before the loop has run would still see the old state.
 */
#include "game/network/core/entity_channel.h"
#include "tests/support/game/session_rig.h"

namespace GameCore::Network {
namespace {

using Buffers::NetworkBufferWriter;
using ::Common::Network::EventCode;
using ::Common::Network::EventGroupCode;
using Engine::Loop::RunFor;
using testing::ElementsAre;
using Testing::SessionClient;

constexpr UserId FirstBot{UserTag::Bot, 1};

class RoomSession : public Testing::SessionRig {
protected:
    // Asks the given client's own slot table, so that the views of several clients can be
    // compared.
    static int SlotOf(SessionClient& client, UserId user) {
        return client.Session().SlotManager().GetSlot(user).SlotIdx;
    }

    // Binds the bot to its manager before asking for a place, then runs the loop so that the other
    // clients learn of both.
    static void AddBot(SessionClient& manager, UserId bot) {
        manager.Session().BotManager().BindBot(bot, manager.Id());
        manager.Session().SlotManager().RequestFreePlace(bot);
        RunFor(0.5f);
    }

    // Writes down the numbers that arrive as Shooting events.
    static void Listen(SessionClient& client, const Engine::Tracked& owner, std::vector<int>& heard) {
        // The note reads one integer, so a payload of another type fails inside the handler. The
        // handler lasts as long as its owner, while heard is held by reference and has to outlive
        // the deliveries.
        const auto note = [&heard](std::optional<uint8_t>, MessagePack::Reader& reader, UserId) {
            heard.push_back(reader.ReadInt32());
        };
        client.Session().NetworkChannel().AddHandler(EventCode::Shooting,
                                                     HandlerSystem::ChannelEventHandler<>::Create(&owner, note));
    }
};

TEST_F(RoomSession, ClientsAgreeAndALateJoinerRebuildsSlotsAndBots) {
    SessionClient& host = Join("1A");
    SessionClient& guest = Join("5");
    AddBot(guest, FirstBot);
    AddBot(host, {UserTag::Bot, 2});
    // The guest removes a bot that the host manages, so unbinding is not reserved for the bot's
    // manager.
    guest.Session().BotManager().UnbindBot({UserTag::Bot, 2});
    RunFor(0.5f);
    SessionClient& late = Join("30");
    RunFor(0.5f);

    for (SessionClient& client : _clients) {
        auto& session = client.Session();
        EXPECT_EQ(session.SessionId(), host.Session().SessionId());
        // Places alternate between the two sides: 0, 8, 1, 9. The late joiner gets 9, so the
        // removed bot 2 no longer holds a place.
        EXPECT_THAT((std::vector{SlotOf(client, host.Id()), SlotOf(client, guest.Id()), SlotOf(client, FirstBot),
                                 SlotOf(client, late.Id())}),
                    ElementsAre(0, 8, 1, 9));
        EXPECT_EQ(session.BotManager().GetBotManager(FirstBot), guest.Id());
        // Three players and FirstBot make 4, and bot 2 is no longer counted.
        EXPECT_EQ(session.UserCount(), 4);
        EXPECT_EQ(session.GetUserName(guest.Id()), "Player 5");
        EXPECT_EQ(session.GetUserName(FirstBot), host.Session().GetUserName(FirstBot));
        EXPECT_THAT(session.GetUserName(FirstBot), testing::StartsWith("[Ai] "));
        EXPECT_EQ(session.GetNextNeighbourPlayer(late.Id(), [](UserId) { return true; }), guest.Id());
        // This filter would admit FirstBot too, yet the host is the expected neighbour.
        EXPECT_EQ(session.GetNextNeighbourPlayer(late.Id(), [&](UserId user) { return user != guest.Id(); }),
                  host.Id());
    }

    // An unbound bot leaves nothing behind that keeps the same id from being bound and placed
    // again.
    AddBot(host, {UserTag::Bot, 2});
    EXPECT_TRUE(guest.Session().IsOnline({UserTag::Bot, 2}));
    EXPECT_THAT(_log.Errors, testing::IsEmpty());
}

TEST_F(RoomSession, TheMastersSuccessorPlacesUsersAndTakesBots) {
    SessionClient& host = Join("1");
    SessionClient& heir = Join("2");
    AddBot(host, FirstBot);
    host.Net().Disconnect();
    // The heir has to be master before the next line, which takes the bot's new manager from
    // MasterPlayerId.
    Await([&] { return heir.Session().IsMasterClient(); });
    heir.Session().BotManager().BindBot(FirstBot, heir.Session().MasterPlayerId());

    SessionClient& late = Join("3");
    // The place of the departed host is free again, and it is the heir, now master, who gives it
    // out.
    EXPECT_EQ(SlotOf(late, late.Id()), 0);
    EXPECT_EQ(late.Session().BotManager().GetBotManager(FirstBot), heir.Id());
    // Losing the connection loads no further scene, unlike LeaveRoom, which brings up "Menu".
    EXPECT_THAT(host.Scenes.Names, ElementsAre("Lobby"));
}

TEST_F(RoomSession, HeldEventsReplayOnceAndInOrderPastAFailure) {
    auto& sender = Join("1").Session().NetworkChannel();
    SessionClient& receiver = Join("2");
    std::vector<int> heard;
    auto owner = std::make_unique<Engine::Tracked>();
    Listen(receiver, *owner, heard);
    sender.SendEventToOther(EventCode::Shooting, {}, NetworkBufferWriter::Payload(1), true,
                            CachingBehaviour::AddUserCache);
    // Sent without caching, so it is not held for the inactive group, and 2 is missing from the
    // replay.
    sender.SendEventToOther(EventCode::Shooting, {}, NetworkBufferWriter::Payload(2), true);
    // A bool where the handler reads an integer. Its failure is logged once and must not stop the
    // 3 behind it.
    sender.SendEventToOther(EventCode::Shooting, {}, NetworkBufferWriter::Payload(true), true,
                            CachingBehaviour::AddUserCache);
    sender.SendEventToOther(EventCode::Shooting, {}, NetworkBufferWriter::Payload(3), true,
                            CachingBehaviour::AddRoomCache);
    RunFor(0.5f);
    EXPECT_THAT(heard, ElementsAre());

    // Going inactive and active again must not replay what the first activation has delivered.
    for (const bool state : {true, false, true})
        receiver.Session().NetworkChannel().SetActive(EventGroupCode::InGame, state);
    EXPECT_THAT(heard, ElementsAre(1, 3));
    EXPECT_EQ(_log.Errors.size(), 1u);

    owner.reset();
    // The group is active now, so only the end of the owner keeps 4 from being heard.
    sender.SendEventToOther(EventCode::Shooting, {}, NetworkBufferWriter::Payload(4), true);
    RunFor(0.5f);
    EXPECT_THAT(heard, ElementsAre(1, 3));
}

TEST_F(RoomSession, EntityChannelsKeepOnlyTheirLatestTaggedMessage) {
    auto& provider = Join("1").Session().SessionContainer().Resolve<Channels::IEntityChannelProvider>();
    RunFor(0.5f);
    // Joining leaves cached events of its own, so the loop runs first and the count is taken as a
    // baseline.
    const size_t cachedBefore = _rooms.Service().CachedEventCount();
    const auto channel = provider.CreateChannel(26, 0, {});
    // The sends share one tag, so each replaces the one before in the cache and 50 messages add a
    // single event.
    for (int step = 0; step < 50; ++step) {
        channel->GetWriter().Write(step);
        channel->SendBufferUnreliable("position");
    }
    RunFor(0.5f);
    EXPECT_EQ(_rooms.Service().CachedEventCount(), cachedBefore + 1);

    auto& late = Join("2").Session();
    std::vector<int> heard;
    const auto note = [&](Channels::IEntityChannel&, const int&, UserId, MessagePack::Reader& reader) {
        heard.push_back(reader.ReadInt32());
    };
    // The handler is registered before the group is activated, so that it is there when the held
    // message is replayed.
    late.SessionContainer().Resolve<Channels::IEntityChannelProvider>().CreateChannel(26, 0, {&_log, note});
    late.NetworkChannel().SetActive(EventGroupCode::InGame, true);
    // The first integer of the kept message is 49, which also shows that the writer starts afresh
    // after a send.
    EXPECT_THAT(heard, ElementsAre(49));

    RunFor(0.5f);
    // Counted anew because the second client's arrival may have changed the cache. Closing the
    // channel must take out its one event and no more.
    const size_t cachedWhileOpen = _rooms.Service().CachedEventCount();
    channel->Dispose();
    RunFor(0.5f);
    EXPECT_EQ(_rooms.Service().CachedEventCount(), cachedWhileOpen - 1);
}

TEST_F(RoomSession, BadEventsAreDroppedAndAnnouncementsKeepTheTableConsistent) {
    SessionClient& host = Join("1");
    SessionClient& guest = Join("2");
    auto& channel = guest.Session().NetworkChannel();
    // Raised below the channel, to bring in a SlotChanged event whose content is plain text and no
    // slot data.
    guest.Rooms.RaiseEvent(uint8_t(EventCode::SlotChanged), std::string_view("no table"), {}, true);
    channel.SendEventToOther(EventCode::SlotChanged, {}, NetworkBufferWriter::Payload(99, 1, 7), true);
    channel.SendEventToMaster(EventCode::RequestFreeSlot, {}, NetworkBufferWriter::Payload(UserId(UserTag::System, 4)),
                              true);
    // From here on the events are valid: FirstBot is put in place 3, and then the guest, who is
    // player 2, takes that place from it.
    channel.SendEventToOther(EventCode::SlotChanged, {}, NetworkBufferWriter::Payload(3, UserTag::Bot, 1), true);
    channel.SendEventToOther(EventCode::SlotChanged, {}, NetworkBufferWriter::Payload(3, UserTag::Player, 2), true);
    RunFor(0.5f);

    auto& slots = host.Session().SlotManager();
    // Three bad events come in but two errors are expected, so an error count does not tell how
    // many were dropped.
    EXPECT_EQ(_log.Errors.size(), 2u);
    EXPECT_FALSE(slots.IsPlaced({UserTag::System, 4}));
    EXPECT_FALSE(slots.IsPlaced(FirstBot));
    // The guest's first place, 8, has to be emptied when it moves to 3, or it would be listed
    // twice.
    EXPECT_FALSE(slots.HasUser(8));
    EXPECT_EQ(slots.GetUser(3), guest.Id());
}

TEST_F(RoomSession, AMovedUserLeavesItsOldPlaceWhateverItsNumber) {
    SessionClient& host = Join("1");
    SessionClient& guest = Join("2");
    const UserId farBot{UserTag::Bot, 40};
    AddBot(host, farBot);
    AddBot(host, FirstBot);
    auto& slots = host.Session().SlotManager();
    int to = 12;
    for (const UserId bot : {farBot, FirstBot}) {
        const int from = SlotOf(host, bot);
        // The event goes to the others and not to the sender, so the checks read the host's table.
        guest.Session().NetworkChannel().SendEventToOther(EventCode::SlotChanged, {},
                                                          NetworkBufferWriter::Payload(to, bot.Tag, bot.Id), true);
        RunFor(0.5f);
        EXPECT_EQ(SlotOf(host, bot), to);
        // The macro evaluates its argument once, so to grows by one per bot: farBot goes to 12 and
        // FirstBot to 13.
        EXPECT_EQ(slots.GetUser(to++), bot);
        EXPECT_FALSE(slots.HasUser(from));
    }
    EXPECT_TRUE(host.Session().InOneTeam(farBot, FirstBot));
    // The host still sits in place 0, on the other side from 12 and 13.
    EXPECT_FALSE(host.Session().InOneTeam(farBot, host.Id()));
}

TEST_F(RoomSession, OneTeamFollowsThePlacesOfEveryPairAsUsersMove) {
    SessionClient& host = Join("1");
    SessionClient& guest = Join("2");
    const UserId farBot{UserTag::Bot, 40};
    const UserId otherBot{UserTag::Bot, 2};
    AddBot(host, FirstBot);
    AddBot(host, otherBot);
    AddBot(host, farBot);
    auto& slots = host.Session().SlotManager();
    // The list mixes placed users with two bots that never get a place and an empty id, so that
    // unknown users are covered as well.
    const UserId users[] = {host.Id(), guest.Id(),        FirstBot,           otherBot,
                            farBot,    {UserTag::Bot, 5}, {UserTag::Bot, 33}, {}};
    const auto expectAgreement = [&](const char* when) {
        for (const UserId a : users) {
            for (const UserId b : users) {
                SlotId slotA;
                SlotId slotB;
                // Works out the answer from the slot table: both users need a place and their
                // teams must match. The loops cover both orders of a pair and each user with
                // itself.
                const bool expected =
                    slots.TryGetSlot(a, slotA) && slots.TryGetSlot(b, slotB) && slotA.TeamIdx() == slotB.TeamIdx();
                EXPECT_EQ(host.Session().InOneTeam(a, b), expected)
                    << when << ": " << a.ToString() << " and " << b.ToString();
            }
        }
    };
    expectAgreement("placed");
    // Into the last places of each team in turn, so that each bot changes teams.
    for (const int to : {slots.SlotsInOneTeam() - 1, slots.TotalPlayersCount() - 1, 0}) {
        // Both bots are sent to the same place, so farBot pushes FirstBot out and the second check
        // sees a user who has just lost its place. The next round places FirstBot again. In the
        // last round place 0 is also taken from the host.
        for (const UserId bot : {FirstBot, farBot}) {
            guest.Session().NetworkChannel().SendEventToOther(EventCode::SlotChanged, {},
                                                              NetworkBufferWriter::Payload(to, bot.Tag, bot.Id), true);
            RunFor(0.5f);
            ASSERT_EQ(SlotOf(host, bot), to);
            expectAgreement("moved");
        }
    }
    EXPECT_TRUE(host.Session().InOneTeam(farBot, farBot));
    // A user without a place shares no team, not even with itself. The same holds for FirstBot,
    // which farBot has pushed out of place 0.
    EXPECT_FALSE(host.Session().InOneTeam({UserTag::Bot, 5}, {UserTag::Bot, 5}));
    EXPECT_FALSE(slots.IsPlaced(FirstBot));
    EXPECT_FALSE(host.Session().InOneTeam(FirstBot, FirstBot));
}

TEST_F(RoomSession, LeavingFreesTheSessionAndAnotherCanStart) {
    SessionClient& client = Join("1");
    const auto first = client.Context().SessionController();
    // Fetched while the session is alive, so that its state can still be read after the session
    // has gone.
    const auto timer = first->LobbyManager().Controller().FilingTimer();
    EXPECT_FALSE(client.Lobby().JoinRandomRoom());
    EXPECT_TRUE(client.Lobby().LeaveRoom());
    Await([&] { return client.Lobby().InLobby(); });

    // The handle is const and is never reassigned, so it can turn false only by following the
    // session's lifetime.
    EXPECT_FALSE(first);
    EXPECT_TRUE(timer->IsDisposed());
    EXPECT_EQ(_rooms.Service().RoomCount(), 0u);
    Enter(client, "deathmatch");
    EXPECT_THAT(client.Scenes.Names, ElementsAre("Lobby", "Menu", "Lobby"));
}

TEST_F(RoomSession, FailedSearchesDoNotBlockLaterOnes) {
    SessionClient& client = Make();
    int failures = 0;
    client.Lobby().JoinedRoomFailed.Add(&_log, [&] { ++failures; });
    // Before sign-in a search is refused through the return value. Later ones return true and
    // report their failure through JoinedRoomFailed.
    EXPECT_FALSE(client.Lobby().JoinRandomRoom());
    SignIn(client, "1");
    EXPECT_TRUE(client.Lobby().JoinRandomRoom("no such mode"));
    Await([&] { return failures == 1; });

    // The room itself can be created, but without a mode no session can start, so the client must
    // count a failure and return to the lobby.
    client.Rooms.CreateRoom("without a mode", {});
    Await([&] { return failures == 2 && client.Lobby().InLobby(); });
    EXPECT_FALSE(client.Context().HasActiveSession());
    Enter(client, "simple");
}

TEST_F(RoomSession, ARefusedConnectionIsReportedAndAnotherCanFollow) {
    SessionClient& client = Make();
    std::vector<DisconnectReason> reasons;
    size_t regions = 0;
    int finished = 0;
    client.Net().OnForceNetworkDisconnected.Add(&_log, [&](DisconnectReason reason) { reasons.push_back(reason); });
    client.Net().RegionsListUpdated.Add(&_log, [&](const auto& list) { regions = list.size(); });
    client.Net().ConnectFinished.Add(&_log, [&] { ++finished; });
    // The list of regions can be fetched before the client has connected or signed in.
    EXPECT_TRUE(client.Net().RefreshAvailableRegions());
    Await([&] { return regions > 0; });

    client.Net().SetAuthParams("1", "forged");
    client.Net().Connect();
    RunFor(1);
    SignIn(client, "1");
    // One reason and one ConnectFinished are expected from two attempts, so the refusal leaves
    // nothing that spoils the next sign-in.
    EXPECT_THAT(reasons, ElementsAre(DisconnectReason::CustomAuthenticationFailed));
    EXPECT_EQ(finished, 1);
}

TEST_F(RoomSession, TimersRunOnTheSharedClockAndDisposalCancelsTheirActions) {
    auto& time = Join("1").Session().NetworkTimeManager();
    const uint32_t tag = ::Common::GameConst::GameTimerTag;
    // There is no timer with this tag yet, and that reads as NaN, not as 0. After creation the
    // time is -1, counting up to the start one second ahead.
    EXPECT_TRUE(std::isnan(time.GetTime(::Common::GameTimer::Game)));
    const auto timer = time.CreateNetworkTimer(tag, time.GetNetTime() + 1);
    EXPECT_NEAR(time.GetTime(::Common::GameTimer::Game), -1, 1e-3);
    EXPECT_THROW(time.CreateNetworkTimer(tag, 0), Engine::ArgumentError);

    int actions = 0;
    int removals = 0;
    // The callback uses locals of this test. This owner is declared after them, so the
    // subscription ends first and a later removal cannot reach them.
    Engine::Tracked untilReturn;
    time.TimerRemove.Add(&untilReturn, [&](const NetworkTime::TimerPtr& removed) { removals += removed == timer; });
    // Offsets count from the timer's start, so the actions are due 1 and 2 seconds from now.
    // Disposal at 1.5 lets the first run and cancels the second, and the loop then runs past 2 to
    // prove it.
    for (const float offset : {0.0f, 1.0f})
        timer->Schedule(Utilities::TaskSchedulers::UpdateType::Update, offset, {&_log, [&] { ++actions; }});
    RunFor(1.5f);
    timer->Dispose();
    RunFor(1);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(removals, 1);
    // Disposal has already taken the timer out of the manager, so nothing is left to remove.
    EXPECT_FALSE(time.RemoveTimer(tag));
}

TEST_F(RoomSession, OnlyTheLastSessionsRecordIsApprovedAndOnlyOnce) {
    auto& context = Join("1").Context();
    std::string outcomes;
    context.GameResultApproved.Add(&_log, [&] { outcomes += 'A'; });
    context.GameResultRejected.Add(&_log, [&] { outcomes += 'r'; });
    // Left without its closing brace, so that the answers can end it at once or add rewards first.
    const std::string start = R"({"SessionKey":")" + context.LastGameSessionKey() + '"';
    for (const std::string& answer :
         std::vector<std::string>{" ", "null", "{oops", R"({"SessionKey":"older"})", start + "}", start + "}"}) {
        _backend.Answer = answer;
        context.LoadLastGameRequest();
        // Each answer has to arrive before the next one replaces it in the backend.
        RunFor(0.1f);
    }
    _backend.Answer = start + R"(,"Rewards":{"Doubled":true}})";
    for (int attempt = 0; attempt < 2; ++attempt) {
        context.DoubleRewardsRequest();
        RunFor(0.1f);
    }
    // A blank, a null, broken text and an older key give four rejections. The right key is
    // approved once and rejected when repeated, and the doubled rewards go the same way, which
    // makes "rrrr", "Ar", "Ar".
    EXPECT_EQ(outcomes, "rrrrArAr");
}

}
}
