/*
 * Runs the route framework end to end, with real views, fades and taps, on a small tree of routes.
 * Every presenter is a Probe that writes its life cycle hooks to one shared trace, so the order of
 * hooks across several routes can be compared as a single string. The fixture opens route "a" and
 * leaves it in mid fade; Settle lets the animations end, then returns and clears the trace. The
 * tests open, close, interrupt and break routes, and check the trace, the route states and what is
 * visible.
 */
#include <gtest/gtest.h>

#include "platform/canvas/controls/button.h"
#include "platform/canvas/graphics/image.h"
#include "tests/support/game/ui_rig.h"

namespace GameLayer::UserInterface {
namespace {

using Framework::RouteManagement::Exceptions::RouteArgumentException;
using Framework::RouteManagement::Exceptions::RouteInvalidStateException;

// A type of its own, so that the container can hand this one instance to each Probe constructor.
struct HookTrace {
    std::string Text;
};

// Writes "key.hook " for every hook.
class Probe : public PresenterBase {
public:
    explicit Probe(HookTrace& trace) : _trace(trace) {}
    std::string ViewKey() const override { return "probe"; }

    Rx::ReactiveProperty<float> Level{0.25f};
    Rx::ReactiveProperty<bool> Armed{true};
    int Clicks = 0;

private:
    void OnInit() override {
        Context().BindText("Level", Level);
        // Two-way, so that a tap on the toggle changes the property; Level just flows out to the
        // view.
        Context().Bind("Armed", Armed, RelationType::TwoWay);
        Context().Signal("Click", this, [this] { ++Clicks; });
        // Forced, which closes the route without its hide hooks, even in the middle of a fade.
        Context().Signal("Quit", this, [this] { Route()->RouteBack(true); });
        Note("init");
    }
    // The callback is answered at once, so the presenter adds no delay of its own. The later
    // "showed" still waits for the view's fade.
    void OnShow(Engine::Callback<> onShowed) override { Note("show"), onShowed(); }
    void OnHide(Engine::Callback<> onHidden) override { Note("hide"), onHidden(); }
    void OnShowed() override { Note("showed"); }
    void OnHidden() override { Note("hidden"); }
    void OnClose() override { Note("close"); }
    // Needs the route, so hooks can be noted only while the presenter is attached to one; a closed
    // presenter has no route left.
    void Note(const std::string& hook) { _trace.Text += Route()->RouteKey() + "." + hook + " "; }

    HookTrace& _trace;
};

// A screen whose set-up fails, as one does when its model is missing.
class Broken : public Probe {
public:
    using Probe::Probe;

private:
    // Throws before anything is noted, so a trace of this screen has no "init".
    void OnInit() override { throw Engine::InvalidOperationError("no model"); }
};

// A screen whose way out fails.
class Stubborn : public Probe {
public:
    using Probe::Probe;

private:
    // Throws without calling the callback, so the hiding is never reported as finished.
    void OnHide(Engine::Callback<>) override { throw Engine::InvalidOperationError("still busy"); }
};

// {Typo} matches no property on purpose: the first test expects it as the one unmatched key. The
// controls stand at different heights so that a tap reaches one of them.
constexpr const char* ProbeView = R"(
use: widgets/view
children:
  - {use: widgets/text, with: {text: "{Level:P0} {Typo}"}}
  - {use: widgets/bar, with: {key: Level}, RectTransform: {at: [0, 300]}}
  - {use: widgets/toggle, name: Armed, with: {key: Armed}, RectTransform: {at: [0, 150]}}
  - {use: widgets/button, name: Click, with: {key: Click}}
  - {use: widgets/button, name: Quit, with: {key: Quit}, RectTransform: {at: [0, -150]}}
)";

}

// The stacked routes are a > b > c; s is a recursive sub-route of a.
struct Navigation : testing::Test, Engine::Tracked {
    Navigation() {
        Engine::Content::AddText("views/probe", ProbeView);
        Engine::Content::AddText("screens/probe", "{type: ViewData, views: {probe: {view: views/probe, layer: 10}}}");
        // Must come before the first RouteTo, which creates a Probe that needs the trace.
        Rig.Container->BindInstance(Trace);
        Scene = Rig.Container->Resolve<IUiManager>().CreateUiScene("test");
        Scene->AddRoute<Probe>("a", [](INode& a) {
            // The chained calls nest, as AddRoute returns the new node: c becomes a child of b,
            // not of a.
            a.AddRoute<Probe>("b").AddRoute<Probe>("c");
            a.ToSub<Probe>("s").MakeRecursive();
        });
        A = Scene->RouteTo("a", true);
    }

    // The hooks since the last call, once every animation has ended.
    std::string Settle() {
        // The wait has to outlast the fades, otherwise late hooks would spill into the next call's
        // result.
        Rig.Wait(1);
        return std::exchange(Trace.Text, {});
    }

    static Engine::Node& ViewOf(const RoutePtr& route) {
        // The reference is good only while the route has its presenter, so fetch it before closing
        // the route.
        return static_cast<Framework::Presenter::IPresenterBridge&>(*route->Presenter()).View()->GetNode();
    }

    static bool IsOnScreen(const RoutePtr& route) {
        // The state alone does not prove that anything can be seen, so the node must also be
        // active and its fade complete, with alpha at exactly 1.
        const Engine::Node& view = ViewOf(route);
        return route->State() == RouteState::Shown && view.ActiveInHierarchy() &&
               view.GetComponent<Engine::CanvasGroup>()->Alpha() == 1;
    }

    // Declared before the rig and so destroyed after it, because presenters hold a reference to
    // the trace.
    HookTrace Trace;
    Testing::UiRig Rig;
    UiScenePtr Scene;
    RoutePtr A;
};

TEST_F(Navigation, ValuesReachTheViewAndAClickComesBackOnce) {
    auto& probe = static_cast<Probe&>(*A->Presenter());
    const Engine::Node& view = ViewOf(A);
    probe.Level.SetValue(0.5f);
    Settle();
    // P0 formats a fraction as a whole percentage, so 0.5 begins with "50". The prefix is enough,
    // as the unmatched part of the text follows.
    EXPECT_TRUE(Rig.Texts(view).front().starts_with("50")) << Rig.Texts(view).front();
    EXPECT_EQ(view.Find("Fill")->GetComponent<Engine::Image>()->FillAmount(), 0.5f);
    EXPECT_TRUE(view.Find("Armed")->GetComponent<Engine::Toggle>()->IsOn());

    TouchScreen::Tap(*view.Find("Click"));
    TouchScreen::Tap(*view.Find("Armed"));
    EXPECT_EQ(probe.Clicks, 1);
    EXPECT_FALSE(probe.Armed.Value());

    const auto unmatched = view.GetComponent<Framework::Views::ViewElement>()->Context()->UnmatchedKeys();
    ASSERT_EQ(unmatched.size(), 1u);
    EXPECT_TRUE(unmatched[0].starts_with("Typo")) << unmatched[0];
}

TEST_F(Navigation, StackedRouteHidesItsOpenerWithItsSubRoutesAndBringsThemBack) {
    EXPECT_EQ(Settle(), "a.init a.show a.showed ");
    const RoutePtr sub = A->RouteTo("s", true);
    EXPECT_EQ(Settle(), "s.init s.show s.showed ");
    // The root counts as 1 and a as 2; the open sub-route adds nothing to the depth.
    EXPECT_EQ(Scene->Depth(), 2);

    const RoutePtr b = A->RouteTo("b", true);
    // The sub-route starts to hide before its parent, and b is set up while both still fade. Their
    // "hidden" hooks come before b's "showed".
    EXPECT_EQ(Settle(), "s.hide a.hide b.init b.show s.hidden a.hidden b.showed ");
    EXPECT_EQ(sub->State(), RouteState::ParentHidden);

    EXPECT_EQ(b->RouteBack(), A);
    // On the way back the order is kept, s before a, and b is closed as soon as it has hidden,
    // without waiting for the openers to appear.
    EXPECT_EQ(Settle(), "b.hide s.show a.show b.hidden b.close a.showed s.showed ");
    EXPECT_TRUE(IsOnScreen(A) && IsOnScreen(sub));
    EXPECT_FALSE(b->Presenter()->Route());
}

TEST_F(Navigation, ClosingARouteForcesItsSubRoutesShutFirst) {
    // The second s is opened below the first, which works because the node is recursive, and with
    // false it is set up but not shown.
    const RoutePtr inner = A->RouteTo("s", true)->RouteTo("s", false);
    Settle();
    EXPECT_EQ(inner->State(), RouteState::Hidden);
    A->RouteBack();
    // Two closes, one for each level of s, with no hide hooks since they are forced. Only then
    // does a go through its normal hiding.
    EXPECT_EQ(Settle(), "s.close s.close a.hide a.hidden a.close ");
    EXPECT_EQ(Scene->Depth(), 1);
}

TEST_F(Navigation, ForcedCloseInMidFadeLeavesThePooledViewClean) {
    // A few frames in, the fade is still running, so the trace below has no "a.showed".
    Engine::Loop::StepFrames(8);
    const Engine::Node* view = &ViewOf(A);
    TouchScreen::Tap(*view->Find("Quit"));
    // Lets go of the closed route before the next one is opened.
    A.reset();
    const RoutePtr next = Scene->RouteTo("a", false);
    EXPECT_EQ(Settle(), "a.init a.show a.close a.init a.hidden ");
    EXPECT_EQ(&ViewOf(next), view);
    // The view came back from the pool in mid fade. Opened without being shown, it must start at 0
    // rather than at the alpha where the fade broke off.
    EXPECT_EQ(view->GetComponent<Engine::CanvasGroup>()->Alpha(), 0);
}

TEST_F(Navigation, GoingBackBeforeTheOpenerHasHiddenStillShowsIt) {
    const RoutePtr sub = A->RouteTo("s", true);
    // While both are fading, and after their fades while the new screen is still coming.
    for (const int frames : {2, 10}) {
        Settle();
        const RoutePtr b = A->RouteTo("b", true);
        Engine::Loop::StepFrames(frames);
        // Guards the set-up: in both rounds a must still be hiding, or the test would not reach
        // the case it is for.
        ASSERT_EQ(A->State(), RouteState::Hiding);
        b->RouteBack();
        Settle();
        EXPECT_TRUE(IsOnScreen(A) && IsOnScreen(sub)) << frames;
    }
}

TEST_F(Navigation, RouteShownAgainByAListenerOfItsHidingIsOnScreen) {
    Settle();
    // The listener asks for a showing from inside the hiding that triggered it. First() ends the
    // subscription after one call, so a later hiding would not trigger it again.
    A->WhenStateExited(RouteState::Visible).First().Subscribe(this, [this] { A->RouteShow(); });
    A->RouteHide();
    Settle();
    EXPECT_TRUE(IsOnScreen(A));
}

TEST_F(Navigation, OnlyTheTopOfTheStackClosesAndARefusalChangesNothing) {
    const RoutePtr b = A->RouteTo("b", true);
    const RoutePtr c = b->RouteTo("c", true);
    // c lies on top of b, so closing b is refused, and the checks below confirm that the stack is
    // as it was.
    EXPECT_THROW(b->RouteBack(), RouteInvalidStateException);
    EXPECT_EQ(Scene->PeekRoute(), c);
    EXPECT_TRUE(A->HasActiveChild(*b));

    RoutePtr target;
    // s is a sub-route of a and not on the way from c to the root, so there is nowhere to go back
    // to; that gives false, not an exception.
    EXPECT_FALSE(c->RouteBackTo("s", true, target));
    EXPECT_TRUE(c->RouteBackRoot(true)->IsRoot());
    EXPECT_EQ(c->State(), RouteState::Disposed);
    // c is disposed by the time the call returns, while b is still on its way out.
    EXPECT_EQ(b->State(), RouteState::Closing);
    // With only the root left there is nothing to close, and the result is null instead of an
    // exception.
    EXPECT_EQ(Scene->RouteBack(), nullptr);
}

TEST_F(Navigation, AScreenThatFailsToOpenLeavesItsOpenerOnScreen) {
    A->Node().AddRoute<Broken>("broken");
    const RoutePtr sub = A->RouteTo("s", true);
    Settle();
    EXPECT_THROW(A->RouteTo("broken", true), Engine::InvalidOperationError);
    // The openers had begun to hide before the set-up failed, and the failed screen still gets its
    // "close". The order of the hooks that bring the openers back is left open.
    EXPECT_TRUE(Settle().starts_with("s.hide a.hide broken.close "));
    EXPECT_EQ(Scene->PeekRoute(), A);
    EXPECT_EQ(Scene->Depth(), 2);
    EXPECT_TRUE(IsOnScreen(A) && IsOnScreen(sub));
    // The stack still works after the failure: another screen opens and goes back to a.
    EXPECT_EQ(A->RouteTo("b", true)->RouteBack(), A);
}

TEST_F(Navigation, AScreenThatFailsToCloseGoesAllTheSame) {
    A->Node().AddRoute<Stubborn>("stubborn");
    Settle();
    const RoutePtr stubborn = A->RouteTo("stubborn", true);
    Settle();
    EXPECT_THROW(stubborn->RouteBack(), Engine::InvalidOperationError);
    // The exception reaches the caller after the route has been disposed, so catching it leaves
    // nothing to tidy up.
    EXPECT_EQ(stubborn->State(), RouteState::Disposed);
    const std::string trace = Settle();
    EXPECT_TRUE(trace.starts_with("stubborn.close a.show ")) << trace;
    EXPECT_TRUE(IsOnScreen(A));
}

TEST_F(Navigation, MisuseIsRefused) {
    EXPECT_THROW(A->RouteTo("nowhere", true), Engine::KeyNotFoundError);
    EXPECT_THROW(A->Node().AddRoute<Probe>("b"), RouteArgumentException);
    // A sub-route may not take the key of the node it is added to either.
    EXPECT_THROW(A->Node().ToSub<Probe>("a"), RouteArgumentException);
    // Probe takes no model, so offering one is an error.
    EXPECT_THROW(BindModelExtensions::UseModel(A->Presenter(), 5), Engine::InvalidOperationError);
    EXPECT_THROW(Rig.Container->Resolve<IUiManager>().CreateUiScene("test"), Engine::ArgumentError);
    // The loop has not run since a was opened, so it is still being shown, and a hide request at
    // that point is turned down by the return value.
    EXPECT_FALSE(A->RouteHide());
    Scene->ForceEnd();
    EXPECT_THROW(Scene->ForceEnd(), RouteInvalidStateException);
}

// A node stands for its own presenter class alone, not for a base or a subclass of it.
TEST_F(Navigation, ANodeRepresentsExactlyItsPresenterType) {
    const INode& a = A->Node();
    // A recursive node finds itself under its own key, so the lookup can be repeated.
    const INode& recursive = a.GetNode("s").GetNode("s");
    const INode* const nodes[] = {&a, &a.GetNode("b"), &a.GetNode("s"), &recursive};
    for (const INode* node : nodes) {
        EXPECT_TRUE(node->IsRepresent<Probe>()) << node->ToString();
        EXPECT_FALSE(node->IsRepresent<Broken>() || node->IsRepresent<PresenterBase>()) << node->ToString();
    }
    ASSERT_NE(a.Parent(), nullptr);
    // The parent of a is the root, which stands for no presenter at all.
    EXPECT_FALSE(a.Parent()->IsRepresent<Probe>() || a.Parent()->IsRepresent<PresenterBase>());
}

TEST_F(Navigation, DisposingTheManagerClosesEveryPresenterOnce) {
    A->RouteTo("s", true)->RouteBack(true);
    Settle();
    auto& manager = Rig.Container->Resolve<Framework::Managers::UiManager>();
    manager.Dispose();
    // s was already closed and must not be closed again, while a is closed without hide hooks.
    EXPECT_EQ(Settle(), "a.close ");
    UiScenePtr found;
    EXPECT_FALSE(manager.TryGetScene("test", found));
}

}
