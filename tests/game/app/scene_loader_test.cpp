/*
 * Drives the scene loader through real loads of tiny scenes and checks the order in which everyone
 * hears of them. Each scene installs a controller that writes its steps into a shared diary. The
 * loader's events and a listener write into the same diary, so that one list shows how they
 * interleave. Loads are only asked for by LoadScene and are carried out while the loop runs, which
 * is why each test runs it before looking at the result.
 */
#include "game/app/scene_loading/scene_loader.h"

#include <gmock/gmock.h>

#include "game/core/config/config.h"
#include "game/core/flow/utilities_installer.h"
#include "platform/assets/content.h"
#include "platform/assets/registry.h"
#include "platform/assets/scene_loading.h"
#include "platform/base/loop.h"
#include "platform/di/project_context.h"
#include "tests/support/log_capture.h"

namespace {

using namespace GameCore::SceneControllers;
using testing::ElementsAre;

// Owned by the fixture and shared by the controllers of all its scenes, so the lines outlive the
// scene that wrote them.
struct Diary {
    std::vector<std::string> Lines;
    // Read each time a controller starts loading, so it must be set before the loop runs the load
    // and holds for later loads too.
    bool LoadingGivesUp = false;
};

// Writes a line at each step of its life. The two event interfaces are told apart from the
// controller's own steps by their names in the diary.
class DiaryController final : public SceneControllerBase, public IScenePostLoadEvent, public IScenePreUnloadEvent {
public:
    explicit DiaryController(Diary& diary) : _diary(diary) {}

    void OnScenePostLoad() override { _diary.Lines.push_back("post-load"); }
    void OnScenePreUnload() override { _diary.Lines.push_back("pre-unload"); }

private:
    TaskRoutine OnLoading() override { return _diary.LoadingGivesUp ? GiveUp() : Note("loading"); }
    TaskRoutine OnUnloading() override { return Note("unloading"); }

    // Takes the line by value, because the routine is suspended before it uses it and a reference
    // to the caller's temporary would be dead by then. The line is written after the first yield,
    // so it also shows that the loader resumed the routine.
    TaskRoutine Note(std::string line) {
        co_yield TaskStatus::Continue;
        _diary.Lines.push_back(line);
    }

    // Fails without writing, so a load that gives up leaves no "loading" in the diary.
    static TaskRoutine GiveUp() { co_yield TaskStatus::TaskFailed; }

    void OnLoaded() override { _diary.Lines.push_back("loaded"); }
    void OnUnload() override { _diary.Lines.push_back("unload"); }

    Diary& _diary;
};

// Writes starts and ends into the diary's own list, in turn with the other lines. Progress is kept
// apart, as its many values would break up the expected order.
struct DiaryListener final : Engine::Tracked, ISceneLoaderListener {
    explicit DiaryListener(Diary& diary) : Lines(diary.Lines) {}

    void StartSceneLoading(const std::string& name) override { Lines.push_back("start " + name); }
    void SceneLoadingProgress(const std::string&, float progress) override { Progress.push_back(progress); }
    void EndSceneLoading(const std::string& name) override { Lines.push_back("end " + name); }

    std::vector<std::string>& Lines;
    std::vector<float> Progress;
};

// Sits beside the SceneContext in each test scene, so every load gets a new controller over the
// same diary.
class DiarySceneInstaller final : public Engine::Component, public Di::Installer {
    void InstallBindings(Di::Container& container) override {
        SceneControllerExtensions::BindSceneController<DiaryController, IScenePostLoadEvent, IScenePreUnloadEvent>(
            container);
    }
};
// Lets the scene texts below name this component.
REGISTER_TYPE(DiarySceneInstaller)

class SceneLoading : public testing::Test, public Di::Installer {
protected:
    // The scenes are registered and the events joined before the first load, so that "in First" is
    // noted as well.
    void SetUp() override {
        for (const std::string name : {"First", "Second", "Third"})
            Engine::Content::AddText("scenes/" + name, "children: [{SceneContext: {}, DiarySceneInstaller: {}}]");
        Di::ProjectContext::Start(*this);
        Loader().SceneUnload.Add(&_log,
                                 [this](auto&, auto& scene) { _diary.Lines.push_back("leave " + scene.Name()); });
        Loader().SceneLoaded.Add(&_log, [this](auto&, auto& scene) { _diary.Lines.push_back("in " + scene.Name()); });
        Engine::LoadScene("First");
        Engine::Loop::RunFor(3);
    }

    void InstallBindings(Di::Container& container) override {
        // Binds the fixture's own diary, which is what the controllers are then given by
        // reference.
        container.BindInstance(_diary);
        container.Bind<GameCore::Configuration::ConfigManager>();
        container.BindGeneric<GameCore::Configuration::Config>(Di::Lifetime::PerRequest);
        container.Install<GameCore::Utilities::UtilitiesInstaller>();
        container.Install<SceneControllersInstaller>();
    }

    static ISceneLoader& Loader() { return Di::ProjectContext::Root().Resolve<ISceneLoader>(); }

    Testing::LogCapture _log;
    Diary _diary;
};

TEST_F(SceneLoading, TwoLoadsAskedForInOneFrameRunInTurn) {
    // Empties the diary as it reads it, so the list checked further down starts with the second
    // load.
    EXPECT_THAT(std::exchange(_diary.Lines, {}), ElementsAre("loading", "loaded", "post-load", "in First"));
    DiaryListener listener(_diary);
    Loader().Report(listener);
    // Added once for two loads. Each line appears a single time below, around the change to
    // Second, so the callbacks are used up by the first load that runs.
    Loader().SceneUnLoadCallback.Add(&_log, [this](auto&, auto&) { _diary.Lines.push_back("once before"); });
    Loader().ScenePostLoadCallback.Add(&_log, [this](auto&, auto&) { _diary.Lines.push_back("once after"); });

    Loader().LoadScene("Second");
    Loader().LoadScene("Third");
    Engine::Loop::RunFor(10);

    // The old scene is left in full before the next starts, and Third begins only after "in
    // Second". The listener hears the end before the new controller has done its loading.
    EXPECT_THAT(_diary.Lines,
                testing::ElementsAreArray({"once before",  "leave First", "pre-unload", "unload",    "unloading",  //
                                           "start Second", "end Second",  "once after",                            //
                                           "loading",      "loaded",      "post-load",  "in Second",               //
                                           "leave Second", "pre-unload",  "unload",     "unloading",               //
                                           "start Third",  "end Third",                                            //
                                           "loading",      "loaded",      "post-load",  "in Third"}));
    ASSERT_FALSE(listener.Progress.empty());
    // The values of both loads are in one list, so the first is the start of Second and the last
    // the end of Third.
    EXPECT_EQ(listener.Progress.front(), 0);
    EXPECT_EQ(listener.Progress.back(), 1);
    EXPECT_THAT(_log.Errors, testing::IsEmpty());
}

TEST_F(SceneLoading, AControllerThatGivesUpNeverCountsAsLoadedButTheLoadEnds) {
    _diary.LoadingGivesUp = true;
    Loader().LoadScene("Second");
    Engine::Loop::RunFor(5);
    EXPECT_EQ(_diary.Lines.back(), "in Second");
    // The scene is in place and announced, yet its controller does not count as loaded.
    EXPECT_FALSE(Loader().SceneController()->IsLoaded());

    _diary.Lines.clear();
    Loader().LoadScene("Third");
    Engine::Loop::RunFor(5);
    // "unload" is missing because Second's controller never became loaded, while its other leaving
    // steps still run. "loading" and "loaded" are missing because the flag is still set for Third.
    EXPECT_THAT(_diary.Lines, ElementsAre("leave Second", "pre-unload", "unloading", "post-load", "in Third"));
}

TEST_F(SceneLoading, DecoratorAndAdditiveScenesSurroundTheTargetUntilTheNextLoad) {
    // These scenes hold one plain node and no context, so they add nothing to the diary.
    for (const std::string name : {"Sky", "Props"}) Engine::Content::AddText("scenes/" + name, "children: [{name: X}]");
    const auto loaded = [] {
        std::vector<std::string> names;
        for (const Engine::Scene& scene : Engine::Scene::Loaded()) names.push_back(scene.Name());
        return names;
    };

    Loader().LoadScene("Second", {"Sky"}, {"Props"}, {});
    Engine::Loop::RunFor(5);
    // The order matters: the scene given first stands before the target, the other after it.
    EXPECT_THAT(loaded(), ElementsAre("Sky", "Second", "Props"));
    // The target is the active scene, although it was neither the first nor the last to be listed.
    EXPECT_EQ(Engine::Scene::Active().Name(), "Second");

    Loader().LoadScene("Third");
    Engine::Loop::RunFor(5);
    EXPECT_THAT(loaded(), ElementsAre("Third"));
    EXPECT_THAT(_log.Errors, testing::IsEmpty());
}

TEST_F(SceneLoading, ASceneThatCannotLoadLeavesTheLoaderReadyForTheNext) {
    // No scene of this name was registered, so the load fails once the loop runs.
    Loader().LoadScene("Nowhere");
    Engine::Loop::RunFor(5);
    EXPECT_TRUE(_log.HasError("Nowhere"));
    // A loader that still believed itself busy would keep the next load waiting for ever.
    EXPECT_FALSE(Loader().InLoading());

    Loader().LoadScene("Second");
    Engine::Loop::RunFor(5);
    EXPECT_EQ(_diary.Lines.back(), "in Second");
}

TEST_F(SceneLoading, ASceneWhoseSessionHasEndedIsSkipped) {
    const auto session = Di::ProjectContext::Root().CreateChild();
    Loader().LoadScene("Second", {session.get()});
    // The session ends before the loop has run, while the load tied to it is still waiting its
    // turn.
    session->Dispose();
    Loader().LoadScene("Third");
    Engine::Loop::RunFor(10);

    EXPECT_THAT(_diary.Lines, testing::Not(testing::Contains("in Second")));
    // Skipping the one load must not hold up the one queued behind it.
    EXPECT_EQ(_diary.Lines.back(), "in Third");
}

}
