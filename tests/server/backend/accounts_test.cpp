// Sign-in and linking as a hostile client tries them: with what anybody can learn of an account, and with what
// the account's own session allows.
#include <gtest/gtest.h>

#include <iostream>
#include <list>

#include "platform/base/address.h"
#include "platform/base/format.h"
#include "server/backend/store/store.h"
#include "tests/support/backend_host.h"

namespace Server::AccountsTest {
namespace {

using Json::Value;
using Online::BackendError;
using Testing::BackendLink;
constexpr auto* Code = &Testing::DeviceCode;

BackendError ErrorOf(const Value& answer) {
    return static_cast<BackendError>(answer.Contains("Error") ? answer["Error"].AsInt() : 0);
}

// Speaks the wire format itself, and signs in only when told.
class Client {
public:
    explicit Client(Testing::BackendHost& host) : _link(host.MakeLink()) {}

    Value Ask(const std::string& operation, const Value& parameters) {
        _link->Send(
            Value::Object({{"Operation", operation}, {"Ticket", Ticket}, {"Parameters", parameters}}).ToString());
        for (;; std::this_thread::yield()) {
            if (const auto answers = _link->TakeAnswers(); !answers.empty())
                return Value::Parse(answers[0].Text.value());
        }
    }

    // The account signed in to, or the error.
    std::string LogIn(const std::string& device, bool create, const std::string& former = {}) {
        Value parameters = Value::Object({{"DeviceId", device}, {"Create", create}});
        if (!former.empty()) parameters["FormerDeviceId"] = former;
        const Value answer = Ask("LoginWithDevice", parameters);
        if (answer.Contains("Error")) return Engine::EnumName(ErrorOf(answer));
        Ticket = answer["Result"]["Ticket"].AsText();
        return answer["Result"]["PlayerId"].AsText();
    }

    BackendError Link(const std::string& device, bool force, const std::string& former = {}) {
        Value parameters = Value::Object({{"DeviceId", device}, {"Force", force}});
        if (!former.empty()) parameters["FormerDeviceId"] = former;
        return ErrorOf(Ask("LinkDevice", parameters));
    }

    // What the game does for a new account.
    std::string Create(const std::string& device) {
        const std::string id = LogIn(device, true);
        EXPECT_EQ(Link(device, true), BackendError{});
        return id;
    }

    std::string FindByDevice(const std::string& device) {
        const Value answer = Ask("FindAccount", Value::Object({{"DeviceId", device}}));
        return answer.Contains("Error") ? Engine::EnumName(ErrorOf(answer)) : answer["Result"]["PlayerId"].AsText();
    }

    std::string Ticket;

private:
    std::unique_ptr<Online::IBackendLink> _link;
};

class DeviceSignIn : public testing::TestWithParam<BackendLink> {
protected:
    Testing::BackendHost _host{GetParam()};
    Client _victim{_host}, _attacker{_host};
    const std::string _victimCode = "5f0c1d7e9a2b4c6d8e0f1a2b3c4d5e6f";
    const std::string _victimId = _victim.Create(_victimCode);
    const std::string _attackerId = _attacker.Create(Code("attacker"));
};

INSTANTIATE_TEST_SUITE_P(Links, DeviceSignIn, testing::Values(BackendLink::Embedded, BackendLink::Http));

TEST_P(DeviceSignIn, AnAccountsIdOpensNothing) {
    for (const bool create : {false, true}) {
        Client stranger(_host);
        EXPECT_NE(stranger.LogIn(_victimId, create), _victimId) << create;
    }
    EXPECT_EQ(_attacker.FindByDevice(_victimId), "AccountNotFound");
    EXPECT_EQ(_attacker.FindByDevice(_victimCode), _victimId);
    EXPECT_EQ(_attacker.Link(_victimId, true), BackendError::LinkedToAnotherAccount);
    EXPECT_EQ(_victim.Link(_victimId, true), BackendError::LinkedToAnotherAccount) << "its own id is public too";
    EXPECT_EQ(Client(_host).LogIn(_victimCode, false), _victimId);
}

// What the device that imports an account shows of it before it takes it; a name, which anybody can search for, tells
// the id alone.
TEST_P(DeviceSignIn, ADevicesCodeTellsItsAccountsNameAndLevel) {
    const auto find = [&](const char* by, const std::string& what) {
        return _attacker.Ask("FindAccount", Value::Object({{by, what}}))["Result"];
    };
    EXPECT_EQ(ErrorOf(_victim.Ask("SetName", Value::Object({{"Name", "Astrid"}}))), BackendError{});
    EXPECT_EQ(find("DeviceId", _victimCode)["Level"].AsInt(), 1) << "as a new account starts";
    {
        Store store(_host.Options.DatabaseFile);
        store.SaveRecord(_victimId, RecordArea::ReadOnly, "Level", R"({"Level":7,"Exp":12})");
    }
    const Value found = find("DeviceId", _victimCode);
    EXPECT_EQ(found["PlayerId"].AsText(), _victimId);
    EXPECT_EQ(found["Name"].AsText(), "Astrid");
    EXPECT_EQ(found["Level"].AsInt(), 7);
    EXPECT_EQ(find("Name", "Astrid").ToString(), Value::Object({{"PlayerId", _victimId}}).ToString());
}

TEST_P(DeviceSignIn, NoForceTakesADevicesCodeFromItsAccount) {
    EXPECT_EQ(_attacker.Link(_victimCode, true), BackendError::LinkedToAnotherAccount);
    EXPECT_EQ(_attacker.Link(_victimCode, false), BackendError::LinkedToAnotherAccount);
    EXPECT_EQ(_attacker.LogIn(Code("attacker 2"), false, _victimCode), "AccountNotFound")
        << "only an id that earlier versions kept as code is ever replaced";
    EXPECT_EQ(Client(_host).LogIn(_victimCode, false), _victimId);
    EXPECT_EQ(Client(_host).LogIn(Code("attacker"), false), _attackerId);
}

TEST_P(DeviceSignIn, ASessionAloneCannotReplaceTheAccountsCode) {
    // As with a ticket read off the wire: the session lasts a day, the device's code for good.
    for (const bool force : {true, false})
        EXPECT_EQ(_victim.Link(Code("x"), force), BackendError::AccountAlreadyLinked);
    EXPECT_EQ(_victim.Link(Code("x"), true, Code("wrong")), BackendError::AccountAlreadyLinked);
    EXPECT_EQ(_victim.Link(Code("x"), true, Code("attacker")), BackendError::AccountAlreadyLinked);
    EXPECT_EQ(_victim.Link(Code("x"), true, _victimCode), BackendError::AccountAlreadyLinked);
    EXPECT_EQ(_victim.Link(Code("x"), true, _victimId), BackendError::AccountAlreadyLinked);
    EXPECT_EQ(Client(_host).LogIn(_victimCode, false), _victimId);
    EXPECT_EQ(Client(_host).LogIn(Code("x"), false), "AccountNotFound");
}

// Earlier versions kept an account's id as its device's code. Anybody can learn the id, so naming it takes nothing;
// the owner moves to a code over a session of that account (as after the platform's sign-in) and nobody else can.
TEST_P(DeviceSignIn, AStrangerWhoNamesAnEarlierVersionsIdTakesNothing) {
    {
        // As a server of earlier versions left it: the account's id is its device's code.
        Store store(_host.Options.DatabaseFile);
        store.LinkCredential(CredentialKind::Device, _victimId, _victimId);
    }
    EXPECT_EQ(Client(_host).LogIn(_victimId, false), "AccountNotFound");
    EXPECT_EQ(_attacker.FindByDevice(_victimId), "AccountNotFound");

    Client stranger(_host);
    EXPECT_EQ(stranger.LogIn(Code("stranger"), false, _victimId), "AccountNotFound");
    EXPECT_NE(stranger.LogIn(Code("stranger"), true, _victimId), _victimId);
    EXPECT_EQ(stranger.Link(Code("stranger 2"), true, _victimId), BackendError::AccountAlreadyLinked);
    EXPECT_EQ(_attacker.Link(Code("attacker 2"), true, _victimId), BackendError::AccountAlreadyLinked);
    for (const std::string& code : {Code("stranger"), Code("stranger 2"), Code("attacker 2")})
        EXPECT_NE(Client(_host).LogIn(code, false), _victimId);

    // The owner's session still moves the account, once.
    EXPECT_EQ(_victim.Link(Code("owner"), false, _victimId), BackendError{});
    EXPECT_EQ(_victim.Link(Code("owner"), false, _victimId), BackendError{}) << "an answer that was lost";
    EXPECT_EQ(Client(_host).LogIn(Code("owner"), false), _victimId);
    EXPECT_EQ(_victim.Link(Code("owner 2"), false, _victimId), BackendError::AccountAlreadyLinked);
}

TEST_P(DeviceSignIn, AnEarlierVersionsIdIsReplacedOverTheAccountsSession) {
    {
        Store store(_host.Options.DatabaseFile);
        store.LinkCredential(CredentialKind::Device, _victimId, _victimId);
    }
    EXPECT_EQ(_victim.Link(Code("renewed"), true), BackendError::AccountAlreadyLinked);
    EXPECT_EQ(_victim.Link(Code("renewed"), true, _victimId), BackendError{});
    EXPECT_EQ(Client(_host).LogIn(Code("renewed"), false), _victimId);
}

// A guest's device of earlier versions holds nothing but the public id and the key of its last session, which the
// account's own session record keeps and nobody else can read. Both together move the account to a code, once; the
// id alone, a wrong key, or a record that a clean exit has emptied, move nothing.
TEST_P(DeviceSignIn, AnEarlierVersionsGuestMovesWithTheKeyOfItsLastSession) {
    const std::string key = Code("last session") + Code("last session, second half");
    const auto writeSession = [&](const std::string& text) {
        ASSERT_FALSE(
            _victim.Ask("UpdateUserData", Value::Object({{"Key", "Session"}, {"Value", text}})).Contains("Error"));
    };
    const auto logIn = [&](Client& device, const std::string& code, const Value& given) {
        Value parameters = Value::Object({{"DeviceId", code}, {"Create", false}, {"FormerDeviceId", _victimId}});
        if (!given.IsNull()) parameters["FormerSessionKey"] = given;
        const Value answer = device.Ask("LoginWithDevice", parameters);
        return answer.Contains("Error") ? Engine::EnumName(ErrorOf(answer)) : answer["Result"]["PlayerId"].AsText();
    };
    writeSession(R"({"Key" : ")" + key + R"(","StartTime" : "2026-12-01T10:00:00+00:00"})");
    Store(_host.Options.DatabaseFile).LinkCredential(CredentialKind::Device, _victimId, _victimId);

    Client stranger(_host);
    for (const Value& given : {Value(), Value(""), Value(Code("guess") + Code("guess 2")), Value(key.substr(0, 63)),
                               Value(key + "0"), Value(7)})
        EXPECT_NE(logIn(stranger, Code("stranger"), given), _victimId) << given.ToString();
    EXPECT_EQ(logIn(stranger, "short", Value(key)), "InvalidRequest") << "the new code is as strong as ever";

    Client device(_host);
    EXPECT_EQ(logIn(device, Code("owner"), Value(key)), _victimId);
    EXPECT_EQ(Client(_host).LogIn(Code("owner"), false), _victimId);
    EXPECT_EQ(logIn(stranger, Code("stranger 2"), Value(key)), "AccountNotFound") << "once only";
    EXPECT_EQ(Client(_host).LogIn(_victimId, false), "AccountNotFound");

    // A record that the device's clean exit emptied holds no key, and what is not a key is none.
    Client other(_host);
    const std::string otherId = other.Create(Code("other"));
    Store(_host.Options.DatabaseFile).LinkCredential(CredentialKind::Device, otherId, otherId);
    const std::pair<std::string, std::string> records[] = {
        {"{}", key}, {R"({"Key" : 7})", "7"}, {"not json", "not json"}, {R"({"Key" : "short"})", "short"}};
    for (const auto& [text, given] : records) {
        ASSERT_FALSE(
            other.Ask("UpdateUserData", Value::Object({{"Key", "Session"}, {"Value", text}})).Contains("Error"));
        const Value parameters =
            Value::Object({{"DeviceId", Code("other's")}, {"FormerDeviceId", otherId}, {"FormerSessionKey", given}});
        EXPECT_NE(ErrorOf(stranger.Ask("LoginWithDevice", parameters)), BackendError{}) << text;
    }
}

TEST(DeviceSignIn, BadCodesAreRefusedClearly) {
    Testing::BackendHost host;
    Client client(host);
    // A new code is as hard to guess as the game's own, 128 bits in 32 hexadecimal digits.
    for (const Value& device : {Value(""), Value(7), Value(std::string(300, 'a')), Value("a"),
                                Value(Code("short").substr(0, 31)), Value("x.")})
        EXPECT_EQ(ErrorOf(client.Ask("LoginWithDevice", Value::Object({{"DeviceId", device}, {"Create", true}}))),
                  BackendError::InvalidRequest)
            << device.ToString();
    const Value former = Value::Object({{"DeviceId", "abc"}, {"Create", true}, {"FormerDeviceId", ""}});
    EXPECT_EQ(ErrorOf(client.Ask("LoginWithDevice", former)), BackendError::InvalidRequest);

    const std::string id = client.Create(Code("strong"));
    EXPECT_EQ(client.Link("x", true), BackendError::InvalidRequest);
    // A code that an account was given before keeps opening it, short or not.
    Store(host.Options.DatabaseFile).LinkCredential(CredentialKind::Device, "x", id);
    EXPECT_EQ(Client(host).LogIn("x", false), id);
    EXPECT_EQ(client.Link("x", true), BackendError{});
}

// Every account may hold seats and rooms of the room service, so a stranger who makes accounts without end takes
// them all.
TEST(NewAccounts, OneAddressCannotCreateAccountsWithoutEnd) {
    Testing::BackendHost host(BackendLink::Http);
    const int most = host.Options.MaxNewAccountsPerAddress;
    std::vector<std::string> made;
    std::string refusal;
    for (int i = 0; i < most + 10 && refusal.empty(); ++i) {
        Client stranger(host);
        const std::string answer = stranger.LogIn(Code("bulk " + std::to_string(i)), true);
        (stranger.Ticket.empty() ? refusal : made.emplace_back()) = answer;
    }
    EXPECT_EQ(std::ssize(made), most);
    EXPECT_EQ(refusal, "TooManyNewAccounts");
    // What was made still opens, and the process's own requests are not the stranger's.
    EXPECT_EQ(Client(host).LogIn(Code("bulk 0"), true), made.front());
    EXPECT_EQ(Client(host).LogIn(Code("bulk " + std::to_string(most)), false), "AccountNotFound");
    const Value inProcess = Value::Parse(host.Backend.Handle(
        Value::Object({{"Operation", "LoginWithDevice"},
                       {"Parameters", Value::Object({{"DeviceId", Code("the game's own")}, {"Create", true}})}})
            .ToString()));
    EXPECT_TRUE(inProcess.Contains("Result")) << inProcess.ToString();
}

TEST(NewAccounts, AnAddressCountsAsItsHouseholdAndItsWindowPasses) {
    Testing::BackendHost host;
    std::int64_t now = 1'000'000'000'000;
    auto options = host.Options;
    options.DatabaseFile.clear();
    options.MaxNewAccountsPerAddress = 2;
    options.UtcNow = [&now] { return now; };
    Backend backend(options);
    int serial = 0;
    const auto create = [&](const std::string& peer) {
        const std::string device = Code("device " + std::to_string(++serial));
        const Value answer = Value::Parse(
            backend.Handle(Value::Object({{"Operation", "LoginWithDevice"},
                                          {"Parameters", Value::Object({{"DeviceId", device}, {"Create", true}})}})
                               .ToString(),
                           peer));
        return answer.Contains("Result") ? std::string("made") : Engine::EnumName(ErrorOf(answer));
    };
    // One IPv6 household is its /64 network; an IPv4 address is the same whether mapped or not.
    const std::vector<std::vector<std::string>> households{
        {"2001:db8:1:2::1", "2001:db8:1:2:ffff::9"},
        {"192.0.2.7", "::ffff:192.0.2.7"},
        {"2001:db8:1:3::1", "2001:db8:1:3::1"},
    };
    for (const auto& peers : households) {
        EXPECT_EQ(create(peers[0]), "made") << peers[0];
        EXPECT_EQ(create(peers[1]), "made") << peers[1];
        EXPECT_EQ(create(peers[1]), "TooManyNewAccounts") << peers[1];
        EXPECT_EQ(create(peers[0]), "TooManyNewAccounts") << peers[0];
    }
    EXPECT_EQ(create("192.0.2.8"), "made");
    now += options.NewAccountIntervalMilliseconds;
    EXPECT_EQ(create("192.0.2.7"), "made");
    EXPECT_EQ(create("::ffff:192.0.2.7"), "TooManyNewAccounts");
    EXPECT_EQ(create("2001:db8:1:2:8000::1"), "made") << "another host of the household after the interval";
}

// A backend without a file, on a clock of the test's own, that is asked to make an account for each new device.
class AccountMaker {
public:
    explicit AccountMaker(std::string devices) : _devices(std::move(devices)) {}

    // Whether an account was made for the next new device, asked from `peer`.
    bool Create(const std::string& peer) {
        const Value parameters =
            Value::Object({{"DeviceId", Code(_devices + " " + std::to_string(++Asked))}, {"Create", true}});
        const std::string request =
            Value::Object({{"Operation", "LoginWithDevice"}, {"Parameters", parameters}}).ToString();
        return Value::Parse(_backend.Handle(request, peer)).Contains("Result");
    }
    const BackendOptions& Options() const { return _options; }

    std::int64_t Now = 1'000'000'000'000;
    int Asked = 0;

private:
    static BackendOptions OnClock(BackendOptions options, const std::int64_t& now) {
        options.DatabaseFile.clear();
        options.UtcNow = [&now] { return now; };
        return options;
    }

    std::string _devices;
    Testing::BackendHost _host;
    BackendOptions _options = OnClock(_host.Options, Now);
    Backend _backend{_options};
};

// A stranger who holds a block of addresses (an IPv6 /48, or an IPv4 /24) asks at each of them in turn: the block makes
// a few addresses' worth of accounts, a newcomer in it waits an interval of the block's at most, and one elsewhere is
// not touched.
TEST(NewAccounts, ABlockOfAddressesMakesAFewAddressesWorth) {
    AccountMaker maker("block");
    auto& now = maker.Now;
    const auto& options = maker.Options();
    const auto create = [&](const std::string& peer) { return maker.Create(peer); };
    const std::pair<const char*, const char*> blocks[] = {{"2001:db8:aa:{0}::1", "2001:db8:bb::1"},
                                                          {"198.51.100.{0}", "198.51.101.1"}};
    for (const auto& [block, elsewhere] : blocks) {
        int made = 0;
        for (int address = 1; address <= 100; ++address) {
            while (create(Engine::Format(block, address))) ++made;
        }
        std::cout << "100 addresses of " << Engine::AddressBlock(Engine::Format(block, 1)) << " made " << made
                  << " accounts\n";
        EXPECT_EQ(made, options.MaxNewAccountsPerBlock) << block;
        EXPECT_TRUE(create(elsewhere)) << elsewhere;
        EXPECT_FALSE(create(Engine::Format(block, 101))) << block;
        now += options.NewAccountIntervalMillisecondsPerBlock;
        EXPECT_TRUE(create(Engine::Format(block, 101))) << block;
    }
}

// One stranger who makes as many accounts as the server lets an address make must not shut out the newcomers who
// share that address for long, nor make accounts by the hundred a day.
TEST(NewAccounts, ANewcomerBehindAnAddressInUseWaitsMinutesAndAFarmGetsFewADay) {
    AccountMaker maker("farm");
    auto& now = maker.Now;
    const auto& options = maker.Options();
    const auto create = [&](const std::string& peer) { return maker.Create(peer); };
    constexpr std::int64_t Minute = 60'000;
    int made = 0;
    std::int64_t refusedSince = -1, longestWait = 0;
    for (const std::int64_t start = now; now < start + 24 * 60 * Minute; now += Minute) {
        while (create("2001:db8:7:7::" + std::to_string(maker.Asked % 9000 + 1))) {
            ++made;
            if (refusedSince >= 0) longestWait = std::max(longestWait, now - refusedSince);
            refusedSince = -1;
        }
        if (refusedSince < 0) refusedSince = now;
    }
    longestWait = std::max(longestWait, now - refusedSince);
    EXPECT_LE(longestWait, 10 * Minute);
    EXPECT_GE(made, options.MaxNewAccountsPerAddress + 24 * 6);
    EXPECT_LE(made, options.MaxNewAccountsPerAddress + 24 * 12);
}

// Every sign-in opens a session that the server keeps for a day, so signing in again and again must not make it keep
// them without end.
TEST(Sessions, OneAccountCannotPileUpSessions) {
    Testing::BackendHost host;
    const int most = host.Options.MaxSessionsPerAccount;
    Client first(host);
    const std::string id = first.Create(Code("device"));
    std::vector<Client> later;
    for (int i = 0; i < most * 4; ++i) {
        later.emplace_back(host);
        ASSERT_EQ(later.back().LogIn(Code("device"), false), id);
    }
    const auto open = [](Client& client) { return !client.Ask("GetBalances", Value::Object()).Contains("Error"); };
    EXPECT_FALSE(open(first));
    EXPECT_EQ(std::ranges::count_if(later, open), most);
    EXPECT_TRUE(std::ranges::all_of(later.end() - most, later.end(), open)) << "the newest stay";
}

// The game refuses a sign-in while another device's session holds the account's session record, and every refused
// try opens a session all the same: those tries, from one device or many, by the device's code, the platform's
// sign-in or an earlier version's id, must never end the session that holds the account. The record that a clean exit
// empties holds it for nobody, and a device that takes the account over holds it from then on.
TEST(Sessions, SignInsElsewhereNeverEndTheSessionThatHoldsTheAccount) {
    Testing::BackendHost host;
    const int most = host.Options.MaxSessionsPerAccount;
    const std::string key = Code("last session") + Code("last session, second half");
    const auto write = [](Client& client, const std::string& text, bool asTheGameDoes) {
        const Value answer =
            asTheGameDoes
                ? client.Ask("CallFunction",
                             Value::Object({{"Name", "SetUserPData"},
                                            {"Parameter", Value::Object({{"DataKey", "Session"}, {"Data", text}})}}))
                : client.Ask("UpdateUserData", Value::Object({{"Key", "Session"}, {"Value", text}}));
        ASSERT_FALSE(answer.Contains("Error")) << answer.ToString();
    };
    const auto held = [&](const std::string& sessionKey) {
        return R"({"Key" : ")" + sessionKey + R"(","StartTime" : "2026-12-01T10:00:00+00:00"})";
    };
    const auto open = [](Client& client) { return !client.Ask("GetBalances", Value::Object()).Contains("Error"); };

    Client holder(host);
    const std::string id = holder.Create(Code("device"));
    ASSERT_FALSE(holder.Ask("LinkPlatform", Value::Object({{"Code", "owner.0"}, {"Force", false}})).Contains("Error"));
    write(holder, held(key), true);
    // The holder's device is of an earlier version, and signs in by the account's id.
    Store(host.Options.DatabaseFile).LinkCredential(CredentialKind::Device, id, id);
    std::list<Client> tries;
    int serial = 0;
    const auto tryAgain = [&](int times) {
        for (int i = 0; i < times; ++i) {
            Client& device = tries.emplace_back(host);
            Value parameters = Value::Object({{"DeviceId", Code("moved")}});
            // Once, the key that an earlier version's guest wrote down moves the account to a code of its own.
            if (serial == 0)
                parameters =
                    Value::Object({{"DeviceId", Code("moved")}, {"FormerDeviceId", id}, {"FormerSessionKey", key}});
            const bool platform = ++serial % 2 == 0;
            if (platform) parameters = Value::Object({{"Code", "owner." + std::to_string(serial)}});
            const Value answer = device.Ask(platform ? "LoginWithPlatform" : "LoginWithDevice", parameters);
            ASSERT_EQ(answer["Result"]["PlayerId"].AsText(), id) << answer.ToString();
            device.Ticket = answer["Result"]["Ticket"].AsText();
        }
    };
    tryAgain(4 * most);
    EXPECT_TRUE(open(holder)) << "the session that holds the account";
    EXPECT_EQ(std::ranges::count_if(tries, open), most - 1) << "and the newest of the others";

    // Another device takes the account over, as once the holder's record has expired.
    Client& taker = tries.back();
    write(taker, held(Code("taker") + Code("taker, second half")), false);
    tryAgain(4 * most);
    EXPECT_TRUE(open(taker));
    EXPECT_FALSE(open(holder)) << "holds it no more";

    // A clean exit.
    write(taker, "{}", true);
    tryAgain(most);
    EXPECT_FALSE(open(taker));
    EXPECT_EQ(std::ranges::count_if(tries, open), most);
}

}  // namespace
}  // namespace Server::AccountsTest
