/*
 * Checks how the preview manager lends views to stands: renting, refreshing, replacing, returning,
 * and what a stand does to the view it shows. The fixture writes the manager's events into one
 * list, so tests can compare their order as well as their number. Stands are built from content
 * text, and views arrive a few frames after they are requested.
 */
#include <gmock/gmock.h>

#include "game/presentation/previews/preview_holders.h"
#include "game/presentation/previews/preview_manager.h"
#include "platform/animation/animator.h"
#include "platform/render/particle_system.h"
#include "tests/support/game/view_fixtures.h"
#include "tests/support/log_capture.h"

namespace GameLayer::PreviewHolder {
namespace {

using namespace Engine;
using namespace GameCore::PreviewSystem;
using testing::ElementsAre;

class Previews : public testing::Test {
protected:
    Previews() {
        _manager.HolderViewRented.Add(
            _log, [this](IPreviewHolder& holder) { _events.push_back("rent " + holder.ViewKey()); });
        _manager.HolderViewRefreshed.Add(_log, [this](IPreviewHolder&) { _events.push_back("refresh"); });
        _manager.HolderViewReturned.Add(_log, [this](IPreviewHolder&) { _events.push_back("return"); });
    }

    template <class T = PreviewHolder>
    Ref<T> Stand(const std::string& fields = "") {
        // Each stand gets a path of its own, so a second one in the same test does not replace the
        // text of the first.
        const std::string path = "views/stand_" + std::to_string(++_stands);
        Content::AddText(path, TypeName(typeid(T)) +
                                   ": {viewShellPoint: Shell, enableRotation: true, rotationTransform: Shell, " +
                                   fields + "}\nchildren: [{name: Shell, Animator: {}}]");
        return InstantiateContent(path)->GetComponent<T>();
    }

    void Show(IPreviewHolder& holder, const std::string& key) {
        _manager.RentPreview(holder, key, true);
        // A preview is loaded over several frames; three are enough for it to arrive and for its
        // events to be raised.
        Loop::StepFrames(3);
    }

    Testing::LogCapture _log;
    Testing::Views _views;
    PreviewManager _manager{_views.Factory};
    std::vector<std::string> _events;
    int _stands = 0;
};

TEST_F(Previews, TheSameKeyRefreshesAndAnotherReplaces) {
    const auto stand = Stand("previewType: PrimaryWeapon");
    Stand("previewType: Ship");
    std::vector<Ref<IPreviewColoredHolder>> found;
    // The Ship stand in the same scene must not be counted.
    EXPECT_EQ(_manager.GetPreviewHolders(PreviewSceneType::Menu, PreviewType::PrimaryWeapon, found), 1);

    Show(*stand, "pulse_rifle");
    Show(*stand, "pulse_rifle");
    // A view that is being shown cannot be unloaded.
    EXPECT_FALSE(_manager.TryUnloadView("pulse_rifle"));
    Show(*stand, "anvil_gun");
    _manager.ReturnPreview(*stand);
    // The second return finds nothing to give back: it warns and raises no event, so the list ends
    // with a single "return".
    _manager.ReturnPreview(*stand);

    EXPECT_THAT(_events, ElementsAre("rent pulse_rifle", "refresh", "return", "rent anvil_gun", "return"));
    EXPECT_TRUE(_log.HasWarning("Current holder not shown"));
}

TEST_F(Previews, AWaitingHolderGetsOnlyWhatItAskedForLast) {
    const auto fickle = Stand();
    const auto removed = Stand();
    // No frame passes between these calls, so both stands are still waiting when one changes its
    // mind and the other is disabled.
    _manager.RentPreview(*fickle, "pulse_rifle", true);
    _manager.RentPreview(*removed, "pulse_rifle", true);
    removed->SetEnabled(false);
    Show(*fickle, "anvil_gun");

    EXPECT_THAT(_events, ElementsAre("rent anvil_gun"));
}

TEST_F(Previews, AViewGoesBackWhenItIsOverwrittenOrItsStandGoes) {
    const auto stand = Stand("shellScale: 3");
    Show(*stand, "pulse_rifle");
    const auto first = stand->View();
    _manager.ResetPreview(*stand);
    Show(*stand, "anvil_gun");
    const auto second = stand->View();
    DestroyNow(stand->GetNode());

    EXPECT_FALSE(_views.Factory.IsRented(first));
    // The factory hands out the same view again, which shows that the destroyed stand gave it
    // back. Its scale must be 1, without the stand's shellScale of 3.
    ASSERT_EQ(_views.Rent("anvil_gun"), second);
    EXPECT_EQ(second->ViewTransform().LossyScale(), Vector3(1));
    EXPECT_THAT(_log.Errors, testing::IsEmpty());
}

TEST_F(Previews, TurnsOnlyWhenAllowedAndTurnsBack) {
    const auto stand = Stand();
    // Permission given before a view is shown does not last: Show ends it, and the turn below has
    // no effect. It has to be given again afterwards.
    stand->AllowRotation(true);
    Show(*stand, "pulse_rifle");
    stand->RotateAroundY(30, 2);
    EXPECT_NEAR(Angle(stand->View()->Forward(), Axis::Forward), 0, 0.1f);

    stand->AllowRotation(true);
    stand->RotateAroundY(30, 2);
    // 30 times 2 gives 60 degrees.
    EXPECT_NEAR(Angle(stand->View()->Forward(), Axis::Forward), 60, 0.1f);
    bool done = false;
    stand->TweenBack({0.2f, 0.1f, Tweens::Ease::Linear}, {_log, [&] { done = true; }});
    Loop::RunFor(0.4f);
    EXPECT_TRUE(done);
    EXPECT_NEAR(Angle(stand->View()->Forward(), Axis::Forward), 0, 0.1f);
}

TEST_F(Previews, AnAvatarFacesAsItsStandDoesAndTakesMenuTriggers) {
    const auto stand = Stand<PreviewAnimationHolder>("shellRotOffset: [0, 180, 0]");
    Show(*stand, "avatar_ranger");
    // Hiding and showing the avatar first checks that its animator still takes triggers
    // afterwards.
    stand->HidePreview();
    stand->ShowPreview();
    stand->ToTrigger("PlaySalute");
    Loop::StepFrames(2);

    // The offset of 180 degrees turns the view from +z to -z.
    EXPECT_NEAR(stand->View()->Forward().z, -1, 1e-4f);
    EXPECT_TRUE(stand->View()->ViewTransform().GetComponent<Animator>()->IsInState("Salute"));
}

TEST_F(Previews, OnlyTheLastTagColoursAShipsTrails) {
    const auto stand = Stand<PreviewShipHolder>();
    Show(*stand, "ship_skiff");
    const auto glow = stand->View()->ViewTransform().GetComponentInChildren<ParticleSystem>();

    stand->SetColor(Common::RecolorTag::Detail5, Color::Red());
    stand->SetColor(Common::RecolorTag::Body1, Color::Green());
    // The green of Body1 leaves the trail red. The alpha of 0.6 shows that the trail does not take
    // its alpha from the colour given.
    EXPECT_EQ(glow->StartColor(), Color(1, 0, 0, 0.6f));
}

TEST_F(Previews, ADisabledStandStopsSwaying) {
    const auto stand =
        Stand<PreviewAutoMovementHolder>("autoMoveTransform: Shell, moveData: {Amplitude: 20, Duration: 1}");
    // The view stands on the same node that sways, so reading the shell shows the movement itself.
    const Transform& shell = stand->GetNode().Find("Shell")->GetTransform();
    Show(*stand, "pulse_rifle");
    EXPECT_GT(Angle(shell.LocalRotation(), Quaternion()), 5);

    stand->SetEnabled(false);
    Loop::StepFrames(5);
    // Disabling must put the shell back exactly, not just stop it where it was; the five frames
    // would show any further movement.
    EXPECT_EQ(shell.LocalRotation(), Quaternion());
}

}
}
