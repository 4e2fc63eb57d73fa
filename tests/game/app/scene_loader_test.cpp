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

struct Diary {
    std::vector<std::string> Lines;
};

class DiaryController final : public SceneControllerBase, public IScenePostLoadEvent, public IScenePreUnloadEvent {
public:
    explicit DiaryController(Diary& diary) : _diary(diary) {}

    void OnScenePostLoad() override { _diary.Lines.push_back("post-load"); }
    void OnScenePreUnload() override { _diary.Lines.push_back("pre-unload"); }

private:
    TaskRoutine OnLoading() override { return Note("loading"); }
    TaskRoutine OnUnloading() override { return Note("unloading"); }

    TaskRoutine Note(std::string line) {
        co_yield TaskStatus::Continue;
        _diary.Lines.push_back(line);
    }

    Diary& _diary;
};

class DiarySceneInstaller final : public Engine::Component, public Di::Installer {
    void InstallBindings(Di::Container& container) override {
        SceneControllerExtensions::BindSceneController<DiaryController, IScenePostLoadEvent, IScenePreUnloadEvent>(
            container);
    }
};
REGISTER_TYPE(DiarySceneInstaller)

class SceneLoading : public testing::Test, public Di::Installer {
protected:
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
    Loader().LoadScene("Second");
    Loader().LoadScene("Third");
    Engine::Loop::RunFor(10);

    EXPECT_THAT(_diary.Lines,
                ElementsAre("loading", "post-load", "in First",                                             //
                            "leave First", "pre-unload", "unloading", "loading", "post-load", "in Second",  //
                            "leave Second", "pre-unload", "unloading", "loading", "post-load", "in Third"));
    EXPECT_THAT(_log.Errors, testing::IsEmpty());
}

TEST_F(SceneLoading, ASceneThatCannotLoadLeavesTheLoaderReadyForTheNext) {
    Loader().LoadScene("Nowhere");
    Engine::Loop::RunFor(5);
    EXPECT_TRUE(_log.HasError("Nowhere"));
    EXPECT_FALSE(Loader().InLoading());

    Loader().LoadScene("Second");
    Engine::Loop::RunFor(5);
    EXPECT_EQ(_diary.Lines.back(), "in Second");
}

TEST_F(SceneLoading, ASceneWhoseSessionHasEndedIsSkipped) {
    const auto session = Di::ProjectContext::Root().CreateChild();
    Loader().LoadScene("Second", {session.get()});
    session->Dispose();
    Loader().LoadScene("Third");
    Engine::Loop::RunFor(10);

    EXPECT_THAT(_diary.Lines, testing::Not(testing::Contains("in Second")));
    EXPECT_EQ(_diary.Lines.back(), "in Third");
}

}
