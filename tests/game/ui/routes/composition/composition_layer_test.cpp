/*
 * Checks how a composition layer treats preset requests while its container pool is loading, once
 * it has loaded and after the load has failed. A fake preloader keeps the layer's callbacks until
 * the test calls Succeed or Fail, and a recording layer notes each preset operation that the base
 * class lets through. Requests go in through the Schedule methods, and the Played list shows which
 * were carried out and in what order.
 */
#include <gmock/gmock.h>

#include "game/ui/routes/composition/composition_layer_base.h"
#include "tests/support/log_capture.h"

namespace GameCore::UserInterfaceFramework::SceneComposition::Interfaces {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Holds the load of one container pool open until the test finishes it.
class HeldPreloader final : public ICompositionContainerPreloader {
public:
    bool ExistingLoaded() const override { return _pool != nullptr; }
    // Both queries ignore the key, since the fake knows a single pool.
    bool ContainerPoolIsLoaded(const std::string&) const override { return _pool != nullptr; }
    void PreloadContainerPool(const std::string& key, KeyCallback successesCallback,
                              KeyCallback failedCallback) override {
        // One key and one pair of callbacks are kept, so a second request would replace the first.
        // Succeed and Fail need a request to have been made, as they call the stored callbacks
        // unchecked.
        _key = key;
        _succeeded = std::move(successesCallback);
        _failed = std::move(failedCallback);
    }
    bool TryGetLoadedContainerPool(const std::string&, std::shared_ptr<ContainerPool>& pool) const override {
        pool = _pool;
        return pool != nullptr;
    }

    void Succeed() {
        const auto container = Engine::Node::Create()->AddComponent<Data::CompositionContainer>();
        // The pool is stored before the callback runs, so a layer that asks for it from inside the
        // callback finds it.
        _pool = std::make_shared<ContainerPool>(container);
        _succeeded(_key);
    }
    void Fail() const { _failed(_key); }

private:
    std::string _key;
    KeyCallback _succeeded, _failed;
    std::shared_ptr<ContainerPool> _pool;
};

class RecordingLayer final : public CompositionLayerBase {
public:
    explicit RecordingLayer(ICompositionContainerPreloader& preloader)
        : CompositionLayerBase({.AssetKey = "backdrop/hall"}, preloader) {}

    bool BreakTransition(bool) override { return false; }

    std::vector<std::string> Played;

private:
    void ReturnPreset(ContainerPool&, bool) override { Played.push_back("return"); }
    void ReplacePreset(ContainerPool&, const std::string& presetKey, const std::string& subPresetKey,
                       bool isTween) override {
        Played.push_back(presetKey + "/" + subPresetKey + (isTween ? " by tween" : ""));
    }
};

TEST(CompositionLayer, ReplacementsWaitForThePoolInOrderAndEarlyReturnsAreDropped) {
    HeldPreloader preloader;
    RecordingLayer layer(preloader);
    layer.ScheduleReplacePreset("hall", "door", false);
    // With no pool there is no preset to return, so this request is dropped rather than queued; no
    // "return" shows up between the replacements below.
    layer.ScheduleReturnPreset(false);
    layer.ScheduleReplacePreset("hall", "stairs", true);
    layer.ScheduleReplacePreset("garden", "well", false);
    EXPECT_THAT(layer.Played, IsEmpty());

    preloader.Succeed();
    // The queue is played within the success callback, in the order of the requests and with each
    // one's tween flag kept.
    EXPECT_THAT(layer.Played, ElementsAre("hall/door", "hall/stairs by tween", "garden/well"));

    layer.ScheduleReplacePreset("hall", "door", false);
    // With the pool present both calls act at once, and this time the return is carried out.
    layer.ScheduleReturnPreset(true);
    EXPECT_THAT(layer.Played, ElementsAre("hall/door", "hall/stairs by tween", "garden/well", "hall/door", "return"));
}

TEST(CompositionLayer, FailedPoolIsReportedOnceAndLeavesTheLayerIdle) {
    const Testing::LogCapture log;
    HeldPreloader preloader;
    RecordingLayer layer(preloader);
    layer.ScheduleReplacePreset("hall", "door", false);
    // The pool stays null after this, so neither the waiting replacement nor the later one is
    // played.
    preloader.Fail();
    layer.ScheduleReturnPreset(false);
    layer.ScheduleReplacePreset("hall", "stairs", false);

    // The matcher demands exactly one error, so the two requests made after the failure must not
    // log it again.
    EXPECT_THAT(log.Errors, ElementsAre(testing::HasSubstr("Current pool backdrop/hall failed when load")));
    EXPECT_THAT(layer.Played, IsEmpty());
}

}
}
