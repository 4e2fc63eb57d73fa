/*
 * Sets off failures that can strike a signed-in player in the menu and follows what the game does
 * about them. A scripted player is brought to the menu first, and the scenes loaded from then on
 * are noted. Each test then raises one kind of failure through the game's own services. It checks
 * the message box, if there should be one, and whether the game stays in the menu or goes back to
 * it through the preloader.
 */
#include <gmock/gmock.h>

#include "game/app/scene_loading/i_scene_loader.h"
#include "game/backend/account_providers.h"
#include "game/data/account/authorization_data_context.h"
#include "game/data/root_data_context.h"
#include "game/network/room/net_manager.h"
#include "game/settings/local/language_manager.h"
#include "platform/base/text.h"
#include "platform/canvas/graphics/label.h"
#include "tests/support/game/player/scripted_player.h"

namespace {

using GameCore::Backend::BackendResponseType;
using GameCore::Network::DisconnectReason;
using testing::Contains;
using Testing::ScriptedPlayer;

class FatalFailures : public testing::Test {
protected:
    // The listener is added once the menu is reached, so the loads that led there are not in the
    // list. An empty list therefore means that the player has not left the menu.
    FatalFailures() {
        _player.ReachMenu();
        _player.AllowsErrors = true;
        ScriptedPlayer::Get<GameCore::SceneControllers::ISceneLoader>().SceneLoaded.Add(
            &_player, [this](auto&, const Engine::Scene& scene) { _scenes.push_back(scene.Name()); });
    }

    // The texts of the message box on screen, which must be that of the key; a body that names the server names the
    // game's own, as these players have no other.
    void ExpectBox(const std::string& upperKey) {
        // Waits for the box instead of looking at once, as it need not be up when the failure is
        // raised.
        const Engine::Node& box = _player.AwaitView("message_box_view", 10);
        std::vector<std::string> texts;
        for (const auto& label : box.GetComponentsInChildren<Engine::Label>()) texts.push_back(label->Text());
        EXPECT_THAT(texts, Contains(Localized("POPUPS/" + upperKey + "/HEADER"))) << upperKey;
        // A body without {0} passes through unchanged, so the same check serves both kinds of
        // text.
        const std::string body =
            Engine::ReplaceAll(Localized("POPUPS/" + upperKey + "/BODY"), "{0}", Localized("POPUPS/OWN_SERVER"));
        EXPECT_THAT(texts, Contains(body)) << upperKey;
        // Catches a label that was shown with its placeholder still unfilled.
        EXPECT_THAT(texts, testing::Each(testing::Not(testing::HasSubstr("{0}")))) << upperKey;
    }

    // An unknown key fails the test and gives an empty text, so the failure names the key.
    static std::string Localized(const std::string& key) {
        std::string text;
        EXPECT_TRUE(ScriptedPlayer::Get<GameCore::LanguageSystem::ILanguageManager>().TryLocalize(key, text)) << key;
        return text;
    }

    // The preloader's load is noted first, so the wait is for the menu as the latest scene. The
    // exact list then proves that the way back was taken once and not repeated.
    void AwaitMenuAgain() {
        _player.Await("the menu again", [this] { return !_scenes.empty() && _scenes.back() == "Menu"; });
        _player.AwaitView("main_menu_view");
        EXPECT_THAT(_scenes, testing::ElementsAre("Preloader", "Menu"));
        EXPECT_TRUE(Network().IsConnected());
    }

    static GameCore::Network::Interfaces::INetManager& Network() {
        return ScriptedPlayer::Get<GameCore::Network::Interfaces::INetManager>();
    }

    ScriptedPlayer _player{{.Participants = 2, .Seconds = 5}};
    std::vector<std::string> _scenes;
};

TEST_F(FatalFailures, ARefusedNameIsOnlyToldAndTheMenuStays) {
    auto& backend = ScriptedPlayer::Get<GameCore::Backend::Account::IBackendResponseProvider>();
    // Two different pairs of request and error must lead to the same box.
    for (const auto& [type, error] : {std::pair{BackendResponseType::ChangeNickName, Online::BackendError::Unknown},
                                      {BackendResponseType::AccountInfo, Online::BackendError::UsernameNotAvailable}}) {
        backend.InvokeBackEndError(type, error);
        ExpectBox("NICKNAME_ALREADY_EXIST");
        // The box is closed before the next round, so that the second error has to bring up a box
        // of its own.
        _player.Press("message_box_view", "ButtonClick");
        _player.Wait(2);
    }
    EXPECT_TRUE(Network().IsConnected());
    EXPECT_TRUE(_player.View("main_menu_view"));
    // No scene was loaded since the menu, so both errors were dealt with in place.
    EXPECT_THAT(_scenes, testing::IsEmpty());
}

TEST_F(FatalFailures, ARefusedSignInInTheMenuIsToldAndThenPlayedBackThroughThePreloader) {
    Network().OnForceNetworkDisconnected(DisconnectReason::InvalidAuthentication);
    ExpectBox("RECONNECT_MESSAGE_BOX");
    // Makes sure that this body does name a server. Without the placeholder, the filling in done
    // by ExpectBox would check nothing.
    EXPECT_THAT(Localized("POPUPS/RECONNECT_MESSAGE_BOX/BODY"), testing::HasSubstr("{0}"));
    // The connection is already gone while the box is up, and returns only on the way back to the
    // menu.
    EXPECT_FALSE(Network().IsConnected());

    _player.Press("message_box_view", "ButtonClick");
    AwaitMenuAgain();
}

TEST_F(FatalFailures, AnotherUserIsSignedInWithoutAWord) {
    ScriptedPlayer::Get<GameLayer::DataContexts::DataContext>().AuthorizationDataContext().ChangeUser();
    // Waits for the first load after the change of user, so that the look for a box comes when the
    // return is already under way.
    _player.Await("the preloader", [this] { return !_scenes.empty(); });
    EXPECT_FALSE(_player.View("message_box_view"));
    AwaitMenuAgain();
}

}
