/*
 * Checks the loading blind, the message box and the loading of view files on the test rig's
 * container and canvas. Requests to the blind are issued back to back so that they overlap, while
 * the message box is fed through a bind context and read back as texts and taps.
 */
#include <gtest/gtest.h>

#include "game/presentation/audio/audio_config.h"
#include "game/ui/menu/blinds/blinds.h"
#include "game/ui/menu/messages/popup_manager.h"
#include "platform/canvas/controls/button.h"
#include "tests/support/game/ui_rig.h"
#include "tests/support/log_capture.h"

namespace {

using namespace GameLayer::UserInterface;
using Testing::UiRig;

class Dialogs : public testing::Test, public UiRig {
protected:
    Dialogs() {
        // The loader is bound before Start so that the container knows it as an initializable when
        // it starts.
        Container->Bind<Panels::Loaders::UiLoaderManager>().As<IUiLoaderManager, Di::IInitializable, Di::IDisposable>();
        Container->Start();
    }
};

TEST_F(Dialogs, TheLastRequestDecidesWhereABlindEndsAndEveryCallbackRunsInItsState) {
    auto& blind = Container->Resolve<IUiLoaderManager>();
    const struct {
        bool StartsShown;
        // S asks to show and H to hide. For SHS from hidden, three callbacks must run and the
        // blind must end shown.
        std::string Requests;
    } cases[] = {{false, "SS"}, {false, "SH"}, {false, "SHS"}, {true, "HS"}, {true, "HSH"}, {true, "S"}, {false, "H"}};

    for (const auto& [startsShown, requests] : cases) {
        SCOPED_TRACE(requests);
        startsShown ? blind.Show() : blind.Hide();
        // The starting state has to settle first, or its own move would mix with the requests
        // under test.
        Wait(1);
        size_t answered = 0;
        for (const char request : requests) {
            // The request is captured by value because the callback may run after the loop has
            // moved on to the next letter. The state is checked at the moment of the answer, not
            // at the end.
            const Engine::Callback<> check(this, [&, request] {
                EXPECT_TRUE(blind.IsInState(request == 'S' ? RouteState::Shown : RouteState::Hidden));
                ++answered;
            });
            request == 'S' ? blind.Show(check) : blind.Hide(check);
        }
        Wait(2);
        EXPECT_EQ(answered, requests.size());
        EXPECT_EQ(blind.IsShown(), requests.back() == 'S');
    }
}

TEST_F(Dialogs, AMessageBoxShowsItsButtonsInOrderAndReportsAClickOnce) {
    const BindContextPtr context = BindContext::Pool().Rent();
    Rx::ReactiveProperty<std::string> header("Leave the match?"), message("You will get no reward for this match.");
    Rx::ReactiveProperty<bool> closes(true);
    Rx::ReactiveCollection<std::shared_ptr<Panels::Messages::MessageBoxButtonContext>> buttons;
    context->BindText("Header", header);
    context->BindText("Message", message);
    context->Bind("CloseButtonEnabled", closes);
    context->BindItems("FooterButtons", buttons);
    std::string clicked;
    for (const std::string label : {"No", "Yes"}) {
        buttons.Add(std::make_shared<Panels::Messages::MessageBoxButtonContext>(
            label, Engine::Callback<>(this, [&, label] { clicked += label; })));
    }

    Engine::Node& view = Show("message_box_double_view", *context);
    Picture("message_box");
    EXPECT_EQ(Texts(view), (std::vector<std::string>{header.Value(), message.Value(), "No", "Yes"}));
    // Buttons come in the order they were added, so the last is Yes. Clicks are appended, so a
    // double report would read YesYes.
    TouchScreen::Tap(view.GetComponentsInChildren<Engine::Button>().back()->GetNode());
    EXPECT_EQ(clicked, "Yes");
}

TEST_F(Dialogs, EveryWidgetAndListedViewLoads) {
    for (const std::string& path : Engine::Content::List("views/widgets")) {
        // These entries are skipped because they are not loaded as nodes of their own.
        if (path.ends_with("/theme") || path.ends_with("/list")) continue;
        EXPECT_TRUE(Engine::Content::Load<Engine::Node>(path)) << path;
    }
    const auto& config =
        Container->Resolve<GameCore::Configuration::ConfigManager>().GetConfig<Framework::UiConfiguration>();
    for (const auto& [key, info] : config.ViewsData().Views()) EXPECT_NO_THROW(info.View()) << key;
}

}
