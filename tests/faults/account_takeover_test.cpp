// A player signed in by the game itself, and a stranger over loopback HTTP who knows all that the game makes public.
#include "platform/base/preferences.h"
#include "tests/support/game/player_rig.h"

namespace AccountTakeoverTest {

using Json::Value;
using Testing::BackendLink;
using Testing::Device;

class Stranger {
public:
    explicit Stranger(Testing::BackendHost& host) : _link(host.MakeLink()) {}

    Value Ask(const std::string& operation, const Value& parameters) {
        _link->Send(
            Value::Object({{"Operation", operation}, {"Ticket", _ticket}, {"Parameters", parameters}}).ToString());
        // Waits until the link has something and reads only the first answer, so one request must
        // be finished before the next is sent. An answer without text throws here.
        for (;; std::this_thread::yield()) {
            if (const auto answers = _link->TakeAnswers(); !answers.empty())
                return Value::Parse(answers[0].Text.value());
        }
    }

    // The account signed in to, or none.
    std::string LogIn(const std::string& device, bool create) {
        const Value answer = Ask("LoginWithDevice", Value::Object({{"DeviceId", device}, {"Create", create}}));
        // A refused sign-in returns before the ticket is replaced, so later requests still carry
        // the session held before.
        if (!answer.Contains("Result")) return "";
        _ticket = answer["Result"]["Ticket"].AsText();
        return answer["Result"]["PlayerId"].AsText();
    }

private:
    std::unique_ptr<Online::IBackendLink> _link;
    std::string _ticket;
};

class AccountTakeover : public Testing::PlayerRig {
protected:
    AccountTakeover() : PlayerRig(BackendLink::Http) {}
};

TEST_F(AccountTakeover, WhatIsPublicOfAnAccountNeitherOpensItNorLocksItsPlayerOut) {
    Device& victim = Play("victim");
    // Copied out now, because the device they are read from is logged out and killed before they
    // are compared.
    const std::string id = victim.Id(), name = victim.Root().UserDataContext().AccountInfo()->Name();
    const int money = victim.Money();
    victim.LogOut();
    Kill(victim);

    Stranger stranger(_host);
    ASSERT_FALSE(stranger.LogIn(Testing::DeviceCode("the stranger's own phone"), true).empty());
    const Value found = stranger.Ask("FindAccount", Value::Object({{"Name", name}}));
    ASSERT_EQ(found["Result"]["PlayerId"].AsText(), id) << "anybody may find a player by name";

    // The public player id is tried as if it were a device code. With Create set, a sign-in may
    // succeed with another account, so the check is that the id differs, not that the answer is
    // empty.
    EXPECT_NE(stranger.LogIn(id, false), id);
    EXPECT_NE(stranger.LogIn(id, true), id);
    // Whatever session the stranger holds now, it must not take the player's own way in.
    for (const bool force : {true, false})
        stranger.Ask("LinkDevice", Value::Object({{"DeviceId", Testing::DeviceCode("x")}, {"Force", force}}));

    // Starting under the same name brings the player back on the same device. The id, the money
    // and not being a first-time player together tell the old account from a fresh one.
    Device& again = Load(Start("victim"));
    EXPECT_EQ(again.Id(), id);
    EXPECT_FALSE(again.Authorization().FirstTimePlayed());
    EXPECT_EQ(again.Money(), money);
    again.LogOut();
    Kill(again);
    Device& guest = Start("victim");
    // Set between Start and Load, so that the flag is already there when loading signs the player
    // in.
    Engine::Preferences::SetInt("_UsingGuestAccount", 1);
    EXPECT_EQ(Load(guest).Id(), id) << "the device's own code still signs it in as a guest";
}

}  // namespace AccountTakeoverTest
