/*
 * Loads players from sign-in to the finished data tree and checks that the load survives failed
 * requests, resets from inside its own reports, account conflicts and a second device on the same
 * account. The tests steer the backend through its forged answers and its unreachable requests,
 * and wait with Await or Settle until the loop has brought the results. A device that loaded or
 * was refused is logged out before it tries again. Where the age of a session record matters, the
 * tests move the UTC clock instead of waiting.
 */
#include "game/data/account/authorization_data_context.h"
#include "game/data/account/security_data_context.h"
#include "game/data/store/balance_values_data_context.h"
#include "game/gameplay/combat/items/balance/balance_values.h"
#include "platform/base/preferences.h"
#include "tests/support/game/player_rig.h"

namespace GameCore::DataContexts {
namespace {

using Testing::BackendHost;
using Testing::Device;
using testing::ElementsAre;

class PlayerLoading : public Testing::PlayerRig {
protected:
    void Choose(Device& device, const std::string& label) {
        // The popup opens only when the answers that lead to it are in, so a press right after
        // Load would find no button.
        Await([&] { return !device.Popups.Buttons.empty(); });
        device.Popups.Press(label);
    }

    // Only as far as the guard, as the preloader does before it goes on.
    bool IsAdmitted(Device& device) {
        device.Use();
        device.Authorization().Load();
        // Being initialized says only that the check has ended, for a refused device too; the
        // verdict is in AccountIsAvailable.
        Await([&] { return device.Authorization().IsInitialized(); });
        return device.Authorization().AccountIsAvailable();
    }

    // Prepares a device to enter the account that the code belongs to. It does not load, so the
    // caller decides when the account is first asked for.
    Device& Import(const std::string& name, const std::string& code) {
        Device& device = Start(name);
        Engine::Preferences::SetInt("_UsingGuestAccount", 1);
        device.Authorization().SetSerialId(code);
        return device;
    }

    // A device whose platform account has one game account, while it holds another itself.
    Device& MakeConflict(std::string& platformAccount, std::string& deviceAccount) {
        // The friend is the only device started here so far, so back() is the friend in the next
        // two lines. Its code has to be read before the phone is added.
        deviceAccount = Load(Start("friend")).Id();
        const std::string code = _devices.back().Code();
        // The friend must let go of its session, or the phone would later be refused as a second
        // device on that account.
        _devices.back().LogOut();
        Device& phone = Load(Start("phone"));
        platformAccount = phone.Id();
        phone.LogOut();
        phone.Authorization().SetSerialId(code);
        // An import skips the platform sign-in at the next start; the player asks for it again.
        phone.Authorization().ResetGuestAccountState();
        // Only starts the load and returns while the question is still to come; the caller answers
        // it with Choose.
        phone.Root().Load();
        return phone;
    }
};

TEST_F(PlayerLoading, TheTreeLoadsInOrder) {
    Device& phone = Start("phone");
    std::string order;
    phone.Root().ContextStatusChanged.Add(_log, [&](const std::string& name, StatusStep step) {
        // Keeps what follows the slash. A name without one stays whole, because npos + 1 wraps
        // round to 0. Several contexts share a name, hence the repeats in the expected list.
        if (step == StatusStep::Complete) order += name.substr(name.find('/') + 1) + " ";
    });
    Load(phone);
    EXPECT_EQ(order,
              "USER_NAME USER_NAME USER_NAME NETWORK_NAME SECURITY_NAME STORE_BUNDLE_NAME STORE_CHARACTER_NAME "
              "STORE_BUNDLE_NAME STORE_SHIPS_NAME STORE_PRIMARY_WEAPON_NAME STORE_SECONDARY_WEAPON_NAME REAL_STORE "
              "INVENTORY_MONEY_NAME COMMON_DATA_BASE COMMON_DATA_BASE INVENTORY_NAME INVENTORY_NAME INVENTORY_NAME "
              "INVENTORY_NAME COMMON_DATA_BASE LEADER_BOARD_NAME FRIENDS_NAME GENERAL_NAME ");
    EXPECT_TRUE(phone.Root().UserDataContext().AccountInfo()->Name().starts_with("Player_"));
    EXPECT_THAT(_log.Errors, ElementsAre());
    EXPECT_THAT(_log.Warnings, ElementsAre());
}

TEST_F(PlayerLoading, AResetFromInsideAnyReportStopsTheLoadAndAReloadSucceeds) {
    // The first load creates the account, so the rounds below repeat the load of an existing
    // player and give the same number of reports each time.
    Device& phone = Play("phone");
    phone.LogOut();
    int reportsLeft = 0;
    phone.Root().ContextStatusChanged.Add(_log, [&](const std::string&, StatusStep) {
        // The tree is torn down while it is still calling its listeners, so the code that reports
        // a step may not count on its state afterwards.
        if (--reportsLeft == 0) phone.LogOut();
    });
    // The upper bound follows from how many reports a load makes. With fewer reports than that the
    // countdown would not reach zero and Await would have nothing to end on.
    for (int report = 2; report <= 68; ++report) {
        reportsLeft = report;
        phone.Root().Load();
        Await([&] { return reportsLeft <= 0; });
        Settle();
        // Exactly zero means that no report came after the reset; a single late one would make it
        // -1.
        ASSERT_EQ(reportsLeft, 0) << report;
        ASSERT_FALSE(phone.Root().IsInitializing() || phone.Root().IsInitialized() ||
                     phone.Authorization().IsInitialized());
        phone.LogOut();
    }
    // The counter is at 0 here, so the next report takes it to -1 and the listener no longer
    // interferes with this load.
    EXPECT_EQ(Load(phone).Money(), 400);
}

TEST_F(PlayerLoading, AFailureListenerMayResetTheTreeWhicheverRequestFails) {
    Device& phone = Play("phone");
    int failures = 0;
    // This listener resets the tree and signs out while the failure is still being reported, so
    // whoever sent the request returns into a tree that is already reset.
    phone.Get<Backend::Account::IBackendResponseProvider>().ApiResultFailed.Add(_log, [&](auto, auto) {
        ++failures;
        phone.Root().Reset();
        phone.Authorization().LogOut();
    });
    for (const char* request :
         {"LoginWith", "InitUser", "GetTime", "GetRev", "GetUserPData", "SetUserPData", "ScoreB", "GetProfile",
          "GetRoomToken", "GetCatalog", "GetBalances", "BotColors", "GetItmsInfo", "UpDailies", "GetFriends"}) {
        phone.LogOut();
        failures = 0;
        // Set after the log-out, so that the requests of the log-out itself still get through.
        _host.Unreachable = request;
        phone.Root().Load();
        Await([&] { return failures > 0; });
        Settle();
        EXPECT_FALSE(phone.Root().IsInitializing()) << request;
        _host.Unreachable.clear();
        // The same device must load in full after each failure, which shows that no half-finished
        // request or flag stays behind.
        EXPECT_EQ(Load(phone).Money(), 400) << request;
    }
}

TEST_F(PlayerLoading, ASecondDeviceIsRefusedUntilTheSessionIsReleasedOrExpires) {
    Device& first = Load(Start("first"));
    Device& second = Import("second", first.Code());
    EXPECT_FALSE(IsAdmitted(second));
    second.LogOut();
    EXPECT_FALSE(IsAdmitted(second)) << "A refused device must not release the session";
    second.LogOut();

    // The holder's own exit frees the account at once, with no need to wait for the record to
    // expire.
    first.LogOut();
    EXPECT_TRUE(IsAdmitted(second));
    // Read after the second device was admitted, so its record is no younger than this and has
    // surely run out 180 seconds later. The try at 175 seconds leaves some room for the time that
    // passes in between.
    const std::int64_t taken = Engine::Time::UtcMilliseconds();
    for (const auto& [seconds, admitted] : {std::pair{175, false}, {180, true}}) {
        Engine::Time::SetUtcMilliseconds(taken + seconds * 1000);
        EXPECT_EQ(IsAdmitted(first), admitted) << seconds;
        first.LogOut();
    }
}

// What the import question and the box of a refused device tell the player: a device whose game stays in its menu
// keeps the account for as long as it runs, and a device that can no longer say that it has closed keeps it for at most
// 6 minutes after its menu last reached the server. The menu moves its server time on by the beat and writes the record
// with it, and a record lives 3 minutes from the time that it holds.
TEST_F(PlayerLoading, AnAccountOpenInAMenuElsewhereIsFreeSixMinutesAfterItsLastBeat) {
    const std::int64_t start = Engine::Time::UtcMilliseconds();
    const auto at = [&](int seconds) { Engine::Time::SetUtcMilliseconds(start + seconds * 1000LL); };
    const auto beat = [this](Device& device) {
        device.Use();
        // Moves the device's server time one beat ahead, and the next call writes the record with
        // that time. A beat at second 1800 thus writes 1980, and the record ends 180 seconds
        // later, at 2160, which is six minutes after the beat.
        device.Authorization().UpdateServerTime(
            GameLayer::DataContexts::AuthorizationDataContext::SerialTicketLifeSpan);
        device.Authorization().UpdateUserSession();
        Settle();
    };
    const auto admitted = [this](Device& device) {
        const bool taken = IsAdmitted(device);
        // Logs out after a refusal as well, so that the next try starts from the beginning.
        device.LogOut();
        return taken;
    };

    Device& first = Load(Start("first"));
    beat(first);
    Device& second = Import("second", first.Code());
    constexpr int LastBeat = 10 * 180;
    for (int time = 180; time <= LastBeat; time += 180) {
        // One second before the next beat is when the record is oldest, so this is the moment at
        // which a gap between beats would show.
        at(time - 1);
        EXPECT_FALSE(admitted(second)) << time - 1 << " s after the first beat";
        at(time);
        beat(first);
    }
    // The clock runs on between setting it and the server's reading, so the last beat is written a little after
    // LastBeat: the account is taken a second before six minutes from it and free a second after.
    Kill(first);
    // The killed device did not log out, so its last record stays on the server and only time can
    // end it. This is second 2159, one before the end of the record.
    at(LastBeat + 6 * 60 - 1);
    EXPECT_FALSE(admitted(second));
    at(LastBeat + 6 * 60 + 1);
    EXPECT_TRUE(admitted(second));
}

// Each refused sign-in opens a session, and an account keeps only so many; the device that holds the account must
// keep its own however often another one tries, and that one gets in as soon as the holder closes its game.
TEST_F(PlayerLoading, RefusedSignInsElsewhereNeverEndTheSessionOfTheDeviceThatHoldsTheAccount) {
    Device& first = Load(Start("first"));
    int failures = 0;
    // The holder's session cannot be looked at directly, so its loss is noticed by a request of
    // the holder that fails.
    first.Get<Backend::Account::IBackendResponseProvider>().ApiResultFailed.Add(_log, [&](auto, auto) { ++failures; });
    const auto beat = [&] {
        first.Use();
        first.Authorization().UpdateServerTime(GameLayer::DataContexts::AuthorizationDataContext::SerialTicketLifeSpan);
        first.Authorization().UpdateUserSession();
        // A further request that needs a valid session, so that a beat does not pass unnoticed
        // with a dead one.
        first.Root().InventoryMoneyDataContext().BackendRefresh();
        Settle();
    };
    beat();
    Device& second = Import("second", first.Code());
    // Three times the limit: if refused sign-ins piled up, the holder's session would be pushed
    // out well before the loop ends.
    const int tries = 3 * _host.Options.MaxSessionsPerAccount;
    for (int refused = 1; refused <= tries; ++refused) {
        ASSERT_FALSE(IsAdmitted(second)) << "after " << refused - 1 << " refused tries";
        second.LogOut();
        beat();
        ASSERT_EQ(failures, 0) << "the holder's session ended after " << refused << " refused tries";
    }
    // The second device acted last, so the holder has to be made the current one before it logs
    // out.
    first.Use();
    first.LogOut();
    EXPECT_EQ(failures, 0) << "the holder's exit must reach the server";
    EXPECT_TRUE(IsAdmitted(second)) << "as soon as the holder's game has closed";
}

TEST_F(PlayerLoading, ASessionRecordThatTheBackendFailsToGiveAdmitsNobody) {
    Device& phone = Start("phone");
    // Only a plain error keeps the player out, since nobody can tell whether another device holds
    // the account. ItemNotFound is an answer: there is no record, so nobody holds it and the
    // player is let in.
    for (const auto code : {Backend::ResultCode::Error, Backend::ResultCode::ItemNotFound}) {
        _host.Forged = {{R"("DataKey":"Session")", BackendHost::FunctionAnswer(static_cast<int>(code), "")}};
        EXPECT_EQ(IsAdmitted(phone), code == Backend::ResultCode::ItemNotFound);
        phone.LogOut();
    }
}

TEST(SessionRecord, IsWrittenInUtcAndReadWithAnyOffset) {
    UserSessionData record;
    // Half past one at +02:00 is 23:30 UTC of the day before, and as 2024 is a leap year that day
    // is 29 February. The conversion has to carry over both the day and the month.
    record.Read(R"({"Key": "k", "StartTime": "2024-03-01T01:30:00+02:00", "ExitStatus": 0})", 180);
    // The exit status is read but does not appear in the text that is written.
    EXPECT_EQ(record.Write(), R"({"Key" : "k","StartTime" : "2024-02-29T23:30:00+00:00"})");
    EXPECT_EQ(record.ExitStatus(), false);
    // Valid JSON that is not an object must leave the earlier record untouched.
    record.Read("[]", 180);
    EXPECT_EQ(record.Key(), "k");
}

TEST_F(PlayerLoading, AfterAFailedPlatformSignInThePlayerCanRetryOrGoOnAsAGuest) {
    Device& phone = Start("phone");
    // The refusal stays on for the whole test, so "Retry" fails again and brings the question
    // back, and only "Skip" gets any further.
    phone.Get<Online::SignIn>().Refuses = true;
    phone.Root().Load();
    Choose(phone, "Retry");
    Choose(phone, "Skip");
    EXPECT_FALSE(Load(phone).Authorization().LoggedInByGoogle());
    phone.LogOut();
    // The platform still refuses, yet no question comes up: the choice to play as a guest is
    // remembered for the next start.
    EXPECT_TRUE(Load(phone).Popups.Buttons.empty());
}

TEST_F(PlayerLoading, InAConflictThePlayerChoosesTheAccount) {
    std::string platformAccount, deviceAccount;
    Device& phone = MakeConflict(platformAccount, deviceAccount);
    Choose(phone, "Sign in");
    EXPECT_EQ(Load(phone).Id(), platformAccount);

    // Choosing the platform account does not settle the conflict for good, so the next load asks
    // again and the other answer can be tried.
    phone.LogOut();
    phone.Root().Load();
    Choose(phone, "Link");
    EXPECT_EQ(Load(phone).Id(), deviceAccount);
    // After linking, the device plays on another account than the one it signed in with, and it
    // must hold a session there too.
    EXPECT_FALSE(phone.Authorization().UserSession().Key().empty());
    phone.LogOut();
    // No question is answered this time, so the link has to outlive the log-out.
    EXPECT_EQ(Load(phone).Id(), deviceAccount);
}

TEST_F(PlayerLoading, APlatformFailureDuringAConflictEndsAsAFailedLogin) {
    std::string platformAccount, deviceAccount;
    Device& phone = MakeConflict(platformAccount, deviceAccount);
    Choose(phone, "Sign in");
    // Set only now, because the conflict needs a working platform sign-in to come up at all;
    // refused from the start, the player would see the retry question instead.
    phone.Get<Online::SignIn>().Refuses = true;
    EXPECT_FALSE(IsAdmitted(phone));
}

TEST_F(PlayerLoading, BalanceDocumentsAreReadLenientlyAndKeptWhenTheNextIsBad) {
    _host.Forged = {
        {R"("Balance")",
         BackendHost::FunctionAnswer(
             0, R"({"Levels": 100, "ItemValues": {"Avatar": null, "Odd": {"a": []}, "Ship": {"RespawnSpeed": 2}}})")},
        {"ScoreB",
         BackendHost::FunctionAnswer(0, R"({"a": {"KillMtp": "3", "WinMtp": 2}, "x": 1, "b": {"KillMtp": null}})")}};
    Device& phone = Start("phone");
    auto& balance = phone.Root().BalanceValuesDataContext();
    ASSERT_TRUE(IsAdmitted(phone));
    // The first round reads the good documents and then swaps in bad ones. The second round makes
    // the same checks again, so neither Reset nor a failed load may throw away the values read
    // before.
    for (int load = 0; load < 2; ++load) {
        balance.Reset();
        balance.Load();
        Await([&] { return balance.IsInitialized(); });
        std::shared_ptr<::Common::Items::Balance::ShipBalanceValue> ship;
        std::shared_ptr<::Common::Items::Balance::AvatarBalanceValue> avatar;
        // The null avatar entry and the unknown category are passed over one by one, so the ship
        // next to them is still there.
        EXPECT_TRUE(balance.BalanceValues()->TryGetValue(ship) && !balance.BalanceValues()->TryGetValue(avatar));
        EXPECT_EQ(balance.BalanceValues()->LevelExp().GetValue(9), 100);
        // The factor is the string "3" in the document and must be read as a number: 3 * 2 = 6.
        EXPECT_EQ(balance.BalanceScore().At("a").GetKillScore(2), 6);
        // Entry "b" gives no WinMtp of its own and still reads as 2, and the number under "x" has
        // not stopped the reading.
        EXPECT_EQ(balance.BalanceScore().At("b").WinMtp, 2);
        _host.Forged = {{R"("Balance")", BackendHost::FunctionAnswer(0, R"({"Levels": "many"})")},
                        {"ScoreB", BackendHost::FunctionAnswer(3, "")}};
    }
}

TEST_F(PlayerLoading, APasswordCountsOnlyOnceSavedAndLocksWhileUnknown) {
    Device& phone = Load(Start("phone"));
    auto& security = phone.Root().SecurityDataContext();
    auto& check = phone.Get<ISecurityVerificationProvider>();
    std::string states;
    const auto apply = [&](const std::string& entry, const std::string& repeated) {
        security.SecurityApplyRequest(
            entry, repeated, {_log, [&](SecurityRequestState state) { states += Engine::EnumName(state) + " "; }});
        Settle();
    };
    // The three entries fail at one check each: blank, three characters and so too short although
    // repeated correctly, and four characters that are long enough but differ from the repetition.
    apply(" ", "");
    apply("abc", "abc");
    apply("abcd", "abce");
    _host.Unreachable = "Security";
    apply("lost one", "lost one");
    // The request was lost, so the password must not count on the device either. No state is
    // reported for it, as the list below has four states for five calls.
    EXPECT_FALSE(security.HasActuallyPassword());
    _host.Unreachable.clear();
    apply("open sesame", "open sesame");
    EXPECT_EQ(states, "EmptyFields IncorrectLengthFailed NewPasswordFailed Successful ");

    phone.LogOut();
    _host.Unreachable = "Security";
    Load(phone);
    _host.Unreachable.clear();
    // The load could not learn whether there is a password. It is taken to exist, as the opposite
    // would open the lock whenever the server is out of reach.
    EXPECT_TRUE(security.HasActuallyPassword());
    // The server can be reached again, and this gives the device time to fetch the record that the
    // load missed.
    Settle();
    EXPECT_TRUE(check.TrySetPassword("open sesame"));
    EXPECT_FALSE(check.TrySetPassword("lost one"));

    _host.Forged = {{"Security", BackendHost::FunctionAnswer(0, R"({"Pass": "5F4DCC3B5AA765D61D8327DEB882CF99"})")}};
    phone.LogOut();
    Load(phone);
    EXPECT_TRUE(check.TrySetPassword("password"));
}

}
}
