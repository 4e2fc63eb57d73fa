/*
 * Runs players against a whole backend and checks what it pays, sells, refuses and stores. The
 * tests on the fixture run once over each kind of link, with two players already signed in; the
 * last three build a host of their own. Most speak through `Caller` and compare raw codes, two go
 * through the real client, and the damaged requests are handed straight to the backend. Time
 * passes only where a test moves the clock, so matches and tickets age without waiting.
 */
#include <gtest/gtest.h>

#include <future>

#include "platform/base/random.h"
#include "platform/online/backend/backend_client.h"
#include "platform/online/backend/test_receipt.h"
#include "tests/server/backend/backend_caller.h"
#include "tests/support/backend_host.h"
#include "tests/support/log_capture.h"

namespace Server {
namespace {

using Json::Value;
using Online::BackendError;
using Testing::BackendLink;

// `price` and `level` are what the buyer claims, so a test can send a price that differs from the
// real one.
std::string Trade(const char* category, const char* key, int price, int level, bool upgrade,
                  const char* currency = "GC") {
    return Value::Object({{"CategoryKey", category},
                          {"ProductKey", key},
                          {"CurrencyKey", currency},
                          {"Price", price},
                          {"Lvl", level},
                          {"UpgradeState", upgrade}})
        .ToString();
}

// `list` is pasted in as it stands: the caller puts the commas between the trades and may add a
// damaged one.
std::string Trades(const std::string& list) { return R"({"Transactions": [)" + list + "]}"; }

// Ten points for each kill, as the game counts them in a deathmatch.
Figures DeathmatchResult(int place, int kills) { return {"Deathmatch", 0, kills, place, kills, 4, 0, 0}; }

std::string Result(const std::string& game, const std::string& player, int place, int kills) {
    return Report(game, player, DeathmatchResult(place, kills));
}

Value Receipt(const std::string& order, const std::string& product) {
    // The signature covers these exact bytes, so the receipt carries the text itself and not an
    // object that would be written out again.
    const std::string text =
        Value::Object({{"orderId", order}, {"productId", product}, {"purchaseState", 0}}).ToString();
    return Value::Object({{"Receipt", text}, {"Signature", Online::TestReceiptSignature(text)}});
}

// An answer without an error gives the value 0, so a request that wrongly succeeds fails the
// comparison with the expected error.
BackendError ErrorOf(const Value& answer) {
    return static_cast<BackendError>(answer.Contains("Error") ? answer["Error"].AsInt() : 0);
}

// The order of the members matters: the log captures from before the host starts, and the players,
// who sign in through the host, are destroyed before it.
class BackendOverLink : public testing::TestWithParam<BackendLink> {
protected:
    Testing::LogCapture _log;
    Testing::BackendHost _host{GetParam()};
    Caller _ann{_host, "device-ann"};
    Caller _bob{_host, "device-bob"};
};

INSTANTIATE_TEST_SUITE_P(Links, BackendOverLink, testing::Values(BackendLink::Embedded, BackendLink::Http));

TEST_P(BackendOverLink, AMatchIsPaidOnceAndOnlyForTheProvenResult) {
    // As the room service writes down a match of two minutes.
    Server::MatchRecord matches = _host.Options.Matches;
    // The host sees what is written through this copy of the record: without the match and its two
    // players in it, the reports below would be refused.
    const MatchRecord::MatchId match = matches.Open("game", "deathmatch");
    for (const Caller* player : {&_ann, &_bob}) matches.Enter(match, player->Id);
    Engine::Time::SetUtcMilliseconds(Engine::Time::UtcMilliseconds() + 120'000);
    Engine::Loop::Step();

    // Each player registers the proof of his own result first; the other one's report is then held
    // against it.
    ASSERT_EQ(_ann.Prove("game", Proof(DeathmatchResult(1, 10))), 0);
    ASSERT_EQ(_bob.Prove("game", Proof(DeathmatchResult(2, 3))), 0);
    // Thirty kills fit into two minutes, and the report matches its own proof, but bob registered
    // another one.
    EXPECT_EQ(_ann.Call("SetGameRslt", Result("game", _bob.Id, 1, 30)), 1);
    // Here the figures are the proven ones, and the sender is refused because he was not in the
    // match.
    EXPECT_EQ(Caller(_host, "stranger").Call("SetGameRslt", Result("game", _bob.Id, 2, 3)), 1);
    EXPECT_EQ(_bob.Money(), 0);

    // The second round repeats reports that were already paid: they are answered with 0 again, so
    // a client may resend, but the sums below hold one payment.
    for (int sending = 0; sending < 2; ++sending) {
        EXPECT_EQ(_bob.Call("SetGameRslt", Result("game", _ann.Id, 1, 10)), 0);
        EXPECT_EQ(_ann.Call("SetGameRslt", Result("game", _bob.Id, 2, 3)), 0);
        EXPECT_EQ(_ann.Prove("game", Proof(DeathmatchResult(1, 10))), 0);
    }
    // A win with 100 points: (100 + 60) * 1.5 in money, and 240 experience, which is a level worth 150.
    EXPECT_EQ(_ann.Money(), 240 + 150);
    // Three kills are 30 points: 100 + 30 * 0.6 = 118, without the factor of 1.5 for a win and
    // without a new level.
    EXPECT_EQ(_bob.Money(), 118);
    _ann.Call("GetUserRData", R"({"DataKey": "Level"})");
    EXPECT_EQ(Value::Parse(_ann.Data)["Level"].AsInt(), 2);
    // The first level took 200 of the 240 experience, which leaves 40.
    EXPECT_EQ(Value::Parse(_ann.Data)["Exp"].AsInt(), 40);
    // KillDeath holds ten thousandths: 10 kills to 4 deaths are 2.5, written as 25000.
    EXPECT_EQ(_ann.Ask("GetStatistics")["Result"]["Statistics"].ToString(),
              R"({"GamesPlayed":1,"Wins":1,"Score":100,"KillDeath":25000,"Experience":240})");

    // Only a session that was paid can be doubled, and only once: 118 + 118 = 236.
    EXPECT_EQ(_bob.Call("DoubleRewards", R"({"SessionKey": "other"})"), 1);
    EXPECT_EQ(_bob.Call("DoubleRewards", R"({"SessionKey": "game"})"), 0);
    EXPECT_EQ(_bob.Call("DoubleRewards", R"({"SessionKey": "game"})"), 1);
    EXPECT_EQ(_bob.Money(), 236);
}

TEST_P(BackendOverLink, RefusalsChangeNothing) {
    _ann.TakeKit();
    // Taken after the kit, so that there are items and money to lose; the comparison at the end
    // covers all the refusals at once.
    const std::string before = _ann.Belongings();
    const std::string upgrade = Trade("PrimaryWeapon", "pulse_rifle", 120, 2, true);
    const auto recolor = [](const std::string& rest) {
        return R"({"Changes": [{"CategoryKey": "Ship", "ProductKey": "ship_skiff", )" + rest + "}]}";
    };
    // The kit leaves 400 in money, so the upgrade for 120 would go through alone. Followed by a
    // purchase for 400 it comes to 520 and the whole list is refused with 2; followed by a damaged
    // trade it is refused as well. In both cases the upgrade must not stay behind.
    const std::vector<std::tuple<std::string, std::string, int>> cases{
        {"MakeProdTrans", Trades(Trade("SecondaryWeapon", "wasp_repeater", 1, 1, false)), 3},
        {"MakeProdTrans", Trades(Trade("SecondaryWeapon", "wasp_repeater", 400, 1, false, "RM")), 3},
        {"MakeProdTrans", Trades(Trade("SecondaryWeapon", "spark_pistol", 200, 1, false)), 3},
        {"MakeProdTrans", Trades(Trade("PrimaryWeapon", "pulse_rifle", 120, 9, true)), 3},
        {"MakeProdTrans", Trades(Trade("PrimaryWeapon", "lance_rifle", 180, 2, true)), 1},
        {"MakeProdTrans", Trades(Trade("Avatar", "wasp_repeater", 400, 1, false)), 1},
        {"MakeProdTrans", Trades(upgrade + "," + Trade("SecondaryWeapon", "wasp_repeater", 400, 1, false)), 2},
        {"MakeProdTrans", Trades(upgrade + R"(, {"Price": []})"), 1000},
        {"SaveInv", R"({"InventoryItems": [{"SlotId": 1, "CategoryKey": "PrimaryWeapon", "ItemKey": "anvil_gun"}]})",
         1},
        {"SaveInv", R"({"InventoryItems": [{"SlotId": 1, "CategoryKey": "Ship", "ItemKey": "ship_skiff"}]})", 3},
        {"ChangeColr", recolor(R"("ColoredPartIdx": 0, "Palette": "palette_regal", "ColorIdx": 0)"), 1},
        {"ChangeColr", recolor(R"("ColoredPartIdx": 8, "Palette": "palette_standard", "ColorIdx": 0)"), 1},
        {"ChangeColr", recolor(R"("ColoredPartIdx": 0, "Palette": "palette_standard", "ColorIdx": 12)"), 1},
        {"BuyPalet", R"({"Palettes": [)" + Trade("Palettes", "palette_regal", 600, 0, false) + "]}", 2},
        {"SetUserKit", R"({"ItemKit": "kit_recon"})", 3},
        {"SetUserPData", R"({"DataKey": "Level", "Data": "{}"})", 2002},
        {"GetItmsInfo", Value::Object({{"PlayerRequest", "{\"" + _bob.Id + "\":null}"}}).ToString(), 2002},
        {"SetProofRslt", Value::Object({{"GameId", "g"}, {"PlayerId", _bob.Id}, {"Hash", "1"}}).ToString(), 2002},
        {"NoSuchFunction", "{}", 1000},
    };
    for (const auto& [function, parameter, code] : cases) EXPECT_EQ(_ann.Call(function, parameter), code) << parameter;

    EXPECT_EQ(ErrorOf(_ann.Ask("GetUserData", Value::Object({{"PlayerId", _bob.Id}}))), BackendError::NotAllowed);
    // Each pair has one thing wrong: another player's entity, then ann's own id under a type that
    // is not accepted.
    for (const auto& [entity, type] : {std::pair{_bob.Id, "title_player_account"}, {_ann.Id, "character"}}) {
        const Value profile = Value::Object({{"EntityId", entity}, {"EntityType", type}, {"Language", "de"}});
        EXPECT_EQ(ErrorOf(_ann.Ask("SetLanguage", profile)), BackendError::NotAllowed) << type;
    }
    // `Force` does not take over what is linked to another account.
    EXPECT_EQ(ErrorOf(_ann.Ask("LinkDevice", Value::Object({{"DeviceId", _bob.Id}, {"Force", true}}))),
              BackendError::LinkedToAnotherAccount);
    EXPECT_EQ(ErrorOf(_ann.Ask("StartOrder", Value::Object({{"ItemId", "money_vault"}, {"Quantity", 1}}))),
              BackendError::NotAllowed);
    EXPECT_EQ(_ann.Belongings(), before);
}

TEST_P(BackendOverLink, OfTwoRacingPurchasesWithMoneyForOneOnlyOneGoesThrough) {
    _ann.TakeKit();
    // A second sign-in of the same account, since one caller cannot be shared by two threads.
    Caller twin(_host, "device-ann");
    auto first = std::async(
        [&] { return _ann.Call("MakeProdTrans", Trades(Trade("SecondaryWeapon", "wasp_repeater", 400, 1, false))); });
    const int second =
        twin.Call("BuyPalet", R"({"Palettes": [)" + Trade("Palettes", "palette_nebula", 400, 0, false) + "]}");
    // Either purchase may win, so the codes are compared as a set: one 0 and one 2 for lack of
    // money. `get` also waits for the other thread, before `_ann` is used again below.
    EXPECT_EQ((std::set{first.get(), second}), (std::set{0, 2}));
    const std::string owned = _ann.Belongings();
    // Two bools that differ: exactly one of the two things is owned.
    EXPECT_NE(owned.find("wasp_repeater") == owned.npos, owned.find("palette_nebula") == owned.npos);
    EXPECT_EQ(_ann.Money(), 0);
}

TEST_P(BackendOverLink, AReceiptGrantsItsBundleOnce) {
    Value forged = Receipt("order-1", "money_vault");
    // A genuine signature, but of the text for another product.
    forged["Signature"] = Receipt("order-1", "money_pouch")["Signature"];
    EXPECT_EQ(ErrorOf(_ann.Ask("ValidateReceipt", forged)), BackendError::InvalidReceipt);
    // Correctly signed, but for a product that no receipt grants. Neither refusal uses up the
    // order, as the next line shows.
    EXPECT_EQ(ErrorOf(_ann.Ask("ValidateReceipt", Receipt("order-1", "anvil_gun"))), BackendError::InvalidReceipt);
    EXPECT_TRUE(_ann.Ask("ValidateReceipt", Receipt("order-1", "money_pouch")).Contains("Result"));
    // The order is spent for every account, not just for the one that used it.
    EXPECT_EQ(ErrorOf(_bob.Ask("ValidateReceipt", Receipt("order-1", "money_pouch"))),
              BackendError::ReceiptAlreadyUsed);
    EXPECT_EQ(_ann.Money(), 500);
    EXPECT_EQ(_bob.Money(), 0);
}

TEST_P(BackendOverLink, ClientFailsEachRequestOnceAndNeverInsideTheCall) {
    Online::BackendClient client(_host.MakeLink());
    std::vector<std::string> outcomes;
    // `name` is captured by value, because the callbacks run after `ask` has returned.
    const auto ask = [&](const std::string& name) {
        client.GetTime(
            {_log, [&, name](std::int64_t) { outcomes.push_back(name); }},
            {_log, [&, name](BackendError code) { outcomes.push_back(name + " " + Engine::EnumName(code)); }});
    };
    ask("a");
    // Even an answer that is ready at once must wait until the caller is back out of the request.
    EXPECT_TRUE(outcomes.empty());
    _host.Await([&] { return client.RequestsInFlight() == 0; });
    _host.ShutDown();
    ask("b");
    ask("c");
    _host.Await([&] { return client.RequestsInFlight() == 0; });
    // Some more frames, in which a request that was reported twice would add to the outcomes.
    Engine::Loop::StepFrames(5);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"a", "b Unreachable", "c Unreachable"}));
}

TEST_P(BackendOverLink, ASaveSurvivesLoggingOutAndExiting) {
    {
        Online::BackendClient client(_host.MakeLink());
        client.LoginWithDevice(Testing::DeviceCode("device-ann"), false, {}, {});
        // The save needs a signed-in client, so the login is awaited; the save itself is
        // deliberately not.
        _host.Await([&] { return client.HoldsLogin(); });
        client.UpdateUserData("Session", "released", {}, {});
        // The client is destroyed right after this with the save possibly still on its way, and
        // `_ann`, who shares the account, must find it there.
        client.ForgetCredentials();
    }
    _ann.Call("GetUserPData", R"({"DataKey": "Session"})");
    EXPECT_EQ(_ann.Data, "released");
}

TEST(Backend, WithoutTestPurchasesReceiptsAreRefused) {
    // The same kind of receipt is accepted by the fixture's host, so the refusal comes from this
    // setting.
    Testing::BackendHost host(BackendLink::Embedded, false);
    EXPECT_EQ(ErrorOf(Caller(host, "device").Ask("ValidateReceipt", Receipt("1", "money_pouch"))),
              BackendError::InvalidReceipt);
}

TEST(Backend, TicketsExpireAndNoCredentialIsStoredInTheClear) {
    Testing::BackendHost host;
    Caller player(host, "a-very-secret-device");
    for (const std::string& file : Engine::ListFiles(Engine::Profile::Folder() + "/server")) {
        const std::string bytes = Engine::ReadFile(Engine::Profile::Folder() + "/server/" + file).value();
        EXPECT_EQ(bytes.find(player.Ticket), bytes.npos);
        EXPECT_EQ(bytes.find(Testing::DeviceCode("a-very-secret-device")), bytes.npos);
    }
    // The caller keeps its old ticket and does not sign in again, so 25 hours later the request is
    // turned away.
    Engine::Time::SetUtcMilliseconds(Engine::Time::UtcMilliseconds() + 25 * 3'600'000);
    Engine::Loop::Step();
    EXPECT_EQ(ErrorOf(player.Ask("GetBalances")), BackendError::NotAuthenticated);
}

TEST(Backend, DamagedRequestsGetAnAnswerAndAreNoServerFault) {
    Testing::LogCapture log;
    Testing::BackendHost host;
    Caller player(host, "device");
    player.TakeKit();
    // Written as text and with a valid ticket, so that a damaged byte can land anywhere and the
    // request still gets past the sign-in.
    const auto request = [&](const char* name, const std::string& parameter) {
        return R"({"Operation":"CallFunction","Ticket":")" + player.Ticket + R"(","Parameters":{"Name":")" + name +
               R"(","Parameter":)" + parameter + "}}";
    };
    const std::string samples[] = {request("MakeProdTrans", Trades(Trade("Ship", "ship_skiff", 91, 2, true))),
                                   request("SetGameRslt", Result("g", player.Id, 1, 2))};
    // A fixed seed, so that a failing round comes back on the next run.
    Engine::Random random(7);
    for (int round = 0; round < 2000; ++round) {
        std::string text = samples[round % 2];
        // One byte is damaged in a fresh copy each round. The literal has 12 characters, and index
        // 12 is its terminating zero, so a zero byte is tried too.
        text[random.Next(static_cast<int>(text.size()))] = "\"{}[]-,.e9 \xFF"[random.Next(13)];
        ASSERT_NE(ErrorOf(Value::Parse(host.Backend.Handle(text))), BackendError::ServerFault) << text;
    }
    // Valid JSON but for its length: the spaces alone reach the limit, and the request before them
    // puts it over.
    const std::string huge = R"({"Operation":"GetTime"})" + std::string(Online::MaxBackendRequestBytes, ' ');
    EXPECT_EQ(ErrorOf(Value::Parse(host.Backend.Handle(huge))), BackendError::InvalidRequest);
    EXPECT_TRUE(log.Errors.empty());
}

}
}
