/*
 * Drives the tween binders through a bind context and watches the labels, alphas and signals that
 * come out. Each test shows a view from YAML, binds it to the fixture's context, then sends change
 * infos or fires the run command while the loop advances simulated time. What the binder reports
 * back is gathered as strings in one list, so a single comparison checks both the content and the
 * order of the signals.
 */
#include "game/ui/menu/tweens/tween_binders.h"

#include <gmock/gmock.h>

#include "platform/assets/registry.h"
#include "platform/canvas/graphics/label.h"
#include "tests/support/touch_screen.h"

namespace GameLayer::UserInterface::Panels::TweenAnimation {
namespace {

using namespace Engine;
using namespace TweenData;
using testing::ElementsAre;

// The two empty classes give the base templates concrete types, which the registration below lets
// the YAML of the last test name.
class CurtainControl final : public Control::SimpleViewAnimationControlBase {};
class CurtainBinder final : public Binder::SimpleViewAnimationBinderBase<CurtainControl> {};
REGISTER_TYPE(CurtainControl)
REGISTER_TYPE(CurtainBinder)

class TweenBinders : public testing::Test, public Tracked {
protected:
    // The "Info" trigger is left out here because Send adds it after the view is bound, so the
    // binder has to pick up a trigger that arrives late.
    void ShowBound(std::string_view yaml) {
        _context.Trigger("Run", _run);
        _context.Signal("Done", this, [this] { _heard.push_back("done"); });
        // A step is written as info index, then change index: "1.0" is the first change of the
        // second info.
        _context.Signal<StepChange>(
            "Change", this, [this](StepChange at) { _heard.push_back(Format("{0}.{1}", at.first, at.second)); });
        _view = TouchScreen::Show(yaml);
        _view->GetComponent<Binder::ViewBinderBase>()->Bind(&_context);
    }

    template <class TInfo>
    void Send(const TInfo& info) {
        // The command lives for this call alone, so its binding is disposed before the command
        // goes out of scope.
        Rx::ReactiveCommand<TInfo> command;
        Subscription bind = _context.Trigger("Info", command);
        command.Execute(info);
        bind.Dispose();
    }

    static TweenSettingsData Over(float seconds) { return {seconds, Tweens::Ease::Linear}; }

    Binder::BindContext _context;
    Rx::ReactiveCommand<bool> _run;
    Ref<Node> _view;
    std::vector<std::string> _heard;
};

constexpr std::string_view Counter = R"(
Label: {}
NumberTweenControl: {}
NumberTweenBinder: {scheduleKey: Info, executionKey: Run, completeAllKey: Done, completeChangeKey: Change}
)";

}

TEST_F(TweenBinders, ScheduledInfosWaitForTheSignalAndPlayTogether) {
    ShowBound(Counter);
    // Nothing has been scheduled yet, and running an empty schedule is an error.
    EXPECT_THROW(_run.Execute(false), InvalidOperationError);
    Send(NumberChangeInfo(0, 0, {{0, 5, Over(1)}, {100, 40, Over(1)}}));
    Send(NumberChangeInfo(0, 0, {{0, 9, Over(0.5f)}}));
    Loop::RunFor(1);
    EXPECT_TRUE(_heard.empty());
    _run.Execute(false);
    Loop::RunFor(2.1f);
    // Both infos start together. The second ends its change at 0.5 s ("1.0"), the first ends its
    // changes at 1 s and 2 s ("0.0", "0.1"), and "done" waits for the longer one.
    EXPECT_THAT(_heard, ElementsAre("1.0", "0.0", "0.1", "done"));
    EXPECT_EQ(_view->GetComponent<Label>()->Text(), "40");
}

TEST_F(TweenBinders, ForcedRunReportsItsChangesButNotItsEnd) {
    ShowBound(Counter);
    Send(NumberChangeInfo(3, 0, {{0, 5, Over(1)}}));
    _run.Execute(true);
    // Read without stepping the loop: a forced run puts the end value in place at once.
    EXPECT_EQ(_view->GetComponent<Label>()->Text(), "5");
    Loop::RunFor(5);
    EXPECT_THAT(_heard, ElementsAre("0.0"));
}

TEST_F(TweenBinders, AutomaticInfoInterruptsAndLoopsBackAndForth) {
    ShowBound(
        "CanvasGroup: {}\nAlphaTweenControl: {}\nAlphaTweenBinder: {scheduleKey: Info, completeAllKey: Done, isAuto: "
        "true}");
    Send(AlphaChangeInfo(0, 0, {{1, 0, Over(1)}}));
    Loop::RunFor(0.5f);
    // Sent half way through the first fade, which is cut off and leaves no "done". The new tween
    // makes two passes of 1 s, from 0.2 up to 1 and back, so it ends at its source value.
    Send(AlphaChangeInfo(0, 0, {{0.2f, 1, {1, Tweens::Ease::Linear, 0, 0, true, 2}}}));
    Loop::RunFor(1);
    EXPECT_NEAR(_view->GetComponent<CanvasGroup>()->Alpha(), 1, 0.05f);
    Loop::RunFor(1.1f);
    EXPECT_FLOAT_EQ(_view->GetComponent<CanvasGroup>()->Alpha(), 0.2f);
    EXPECT_THAT(_heard, ElementsAre("done"));
}

TEST_F(TweenBinders, ViewStartsHiddenAndReportsOnlyAnAnimationThatEndsByItself) {
    ShowBound(R"(
CanvasGroup: {}
AlphaTweenControl#in: {autoChanges: [{changes: [{source: 0, target: 1, tweenSettings: {duration: 1}}]}]}
AlphaTweenControl#out: {autoChanges: [{changes: [{source: 1, target: 0, tweenSettings: {duration: 1}}]}]}
ExecutiveTweenManager#in: {alphaTween: [.#in]}
ExecutiveTweenManager#out: {alphaTween: [.#out]}
CurtainControl: {showingManager: .#in, hidingManager: .#out}
CurtainBinder: {showSignalKey: Run, showedTriggerKey: Done}
)");
    const Ref<CanvasGroup> group = _view->GetComponent<CanvasGroup>();
    EXPECT_EQ(group->Alpha(), 0);
    _run.Execute(true);
    // The forced show jumps to the end within the call and adds no "done"; the one expected below
    // comes from the unforced show that follows.
    EXPECT_EQ(group->Alpha(), 1);
    _run.Execute(false);
    Loop::RunFor(1.1f);
    _run.Execute(false);
    Loop::RunFor(0.3f);
    // Unbinding 0.3 s into a 1 s fade stops it there. Had it run on, the next two seconds would
    // have brought alpha to 1 and added a second "done".
    _view->GetComponent<CurtainBinder>()->Unbind();
    Loop::RunFor(2);
    EXPECT_LT(group->Alpha(), 0.9f);
    EXPECT_THAT(_heard, ElementsAre("done"));
}

}
