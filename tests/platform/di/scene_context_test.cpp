/*
 * Checks the order in which a scene's container injects, wakes, initialises and disposes what
 * belongs to the scene. A stagehand bound by the scene's installer and a prop placed in the scene
 * both write into one diary. The diary is bound outside the scene, in the root container or a
 * child of it, and its order of entries is the result. Initialisation comes only with a loop step,
 * so the tests step the loop between loading and tearing down.
 */
#include "platform/di/scene_context.h"

#include <gmock/gmock.h>

#include "platform/base/loop.h"
#include "platform/di/project_context.h"
#include "platform/scene/scene.h"

namespace SceneContextTest {

using namespace Di;
using testing::ElementsAre;

struct Diary : std::vector<std::string> {};

struct Stagehand : IInitializable, IDisposable {
    explicit Stagehand(Diary& diary) : Notes(diary) {}
    void Initialize() override { Notes.push_back("initialise"); }
    void Dispose() override { Notes.push_back("dispose"); }
    Diary& Notes;
};

struct StageInstaller : Engine::Component, Installer {
    void InstallBindings(Container& container) override {
        container.Bind<Stagehand>().As<IInitializable, IDisposable>();
    }
};

struct Prop : Engine::Component, IInjectable {
    void Inject(Container& container) override { Hand = &container.Resolve<Stagehand>(); }
    void OnAwake() override { Hand->Notes.push_back("awake"); }
    Stagehand* Hand = nullptr;
};

Engine::Scene LoadStage() {
    const auto prop = Engine::Node::CreateDetached("Prop");
    prop->AddComponent<Prop>();
    const auto root = Engine::Node::CreateDetached("Context");
    root->AddComponent<SceneContext>();
    root->AddComponent<StageInstaller>();
    const Engine::Scene scene = Engine::Scene::Create("Stage");
    // The prop stands ahead of the context in this list, yet its OnAwake already goes through
    // Hand, which is null until Inject has run. The container must therefore inject before the
    // prop wakes, or waking would dereference null.
    scene.Adopt(std::vector{prop.Get(), root.Get()});
    return scene;
}

TEST(SceneContexts, InjectBeforeWakingInitialiseBeforeTheFirstFrameAndGoWithTheScene) {
    Diary& diary = (ProjectContext::Root().Bind<Diary>(), ProjectContext::Root().Resolve<Diary>());

    const Engine::Scene scene = LoadStage();
    EXPECT_THAT(diary, ElementsAre("awake"));
    Engine::Loop::Step();
    scene.Unload();

    EXPECT_THAT(diary, ElementsAre("awake", "initialise", "dispose"));
}

TEST(SceneContexts, BuildUnderTheGivenParentEvenIfItWasDisposedMeanwhile) {
    auto session = ProjectContext::Root().CreateChild();
    session->Bind<Diary>();
    const Diary& diary = session->Resolve<Diary>();
    SceneContext::SetParentContainers({session.get()});
    // The exchange empties session first, so the test keeps no hold on the container past this
    // line.
    std::exchange(session, nullptr)->Dispose();
    Engine::Loop::Step();

    LoadStage();
    Engine::Loop::Step();
    ProjectContext::Shutdown();

    EXPECT_THAT(diary, ElementsAre("awake", "initialise", "dispose"));
}

}
