// A signed-in player with the real backend, under the real views, blinds and sounds.
#pragma once

#include <gmock/gmock.h>

#include "game/backend/services/analytics/game_analytics.h"
#include "game/data/rewards/daily_rewards_data_context.h"
#include "game/ecs/entities/views/factory/configurable_view.h"
#include "game/ecs/entities/views/factory/view_factory.h"
#include "game/presentation/audio/audio_manager.h"
#include "game/presentation/audio/background_audion_manager.h"
#include "game/presentation/camera/game_camera.h"
#include "game/presentation/previews/preview_manager.h"
#include "game/ui/menu/backdrop/composition_controller.h"
#include "game/ui/menu/blinds/blinds.h"
#include "game/ui/routes/views/view_base.h"
#include "platform/online/phone/analytics.h"
#include "tests/support/game/player_rig.h"
#include "tests/support/game/ui_rig.h"

namespace Testing {

using namespace GameLayer::UserInterface;

// Where a route leads that a test does not follow.
class Elsewhere final : public PresenterBase {
public:
    // All such routes share this view, so tests tell them apart by RouteKey.
    std::string ViewKey() const override { return "scene_loader_view"; }
};

class RewardScreensRig : public PlayerRig, public UiRig {
protected:
    // Binds what the screens under test need, but starts nothing: a test can add its own bindings
    // until it calls Open.
    RewardScreensRig() : _phone(Play("phone")) {
        using namespace GameCore;
        using namespace GameLayer::AudioSystem;
        // These are the phone's own instances, so a change made through _phone, such as
        // money.UpdateLocal, reaches the screen.
        Share<DataContexts::IUserDataContext, DataContexts::Store::IInventoryMoneyDataContext,
              DataContexts::Rewards::IDailyRewardsDataContext, DataContexts::ResourceManagement::IResourcesDataContext,
              LanguageSystem::ILanguageManager, Backend::Analytics::EventsInterfaces::IGameAnalytics,
              GameSettings::IGameSettingsManager, SceneControllers::ISceneLoader>();
        Container->Bind<AudioManager>().As<IAudioMixerProvider, IAudioPlayerProvider, Di::IInitializable>();
        Container->Bind<UiAudioManager>().As<Di::IInitializable>();
        Container->Bind<BackgroundAudionManager>().As<Di::IInitializable>();
        Container->Bind<LoaderScreenController>().As<ILoadProcess>();
        BindBlind<Panels::Loaders::UiDoorManager, IUiDoorManager>();
        BindBlind<Panels::Loaders::UiLoaderManager, IUiLoaderManager>();
        BindBlind<Panels::BlurBackground::BlurBackSimpleController, IBlurBackSimpleController>();
        // Events are kept as text, which is what EventsNamed searches.
        _phone.Get<Online::Analytics>().Recorded.Add(
            this, [this](const Json::Value& event) { _events.push_back(event.ToString()); });
    }

    void TearDown() override {
        // A test that provokes an error on purpose has to remove it from _log.Errors before it
        // ends.
        EXPECT_THAT(_log.Errors, testing::IsEmpty());
        // The container holds instances that belong to the phone, so it is disposed before
        // PlayerRig tears down.
        Container->Dispose();
        Engine::Loop::Step();
        PlayerRig::TearDown();
    }

    // The menu's 3D backdrop with its stands, loaded and moved by `trigger` before the screen opens.
    void BindBackdrop(
        std::optional<GameCore::UserInterfaceFramework::SceneComposition::CompositionTrigger> trigger = {}) {
        using namespace GameCore;
        // Only registers, so it must be called before Open, which starts the container and loads
        // the backdrop.
        Container->Bind<Entities::Views::ConfigurableView::EntityViewConfigStrategy>()
            .As<Utility::Pooling::Distribution::IPoolInstanceStrategy<Entities::Views::EntityView>>();
        Container->Bind<GameLayer::GameEntities::Views::EntityViewFactory>()
            .As<Entities::Views::IEntityViewFactory, Di::IInitializable>();
        Container->Bind<GameLayer::PreviewHolder::PreviewManager>().As<PreviewSystem::IPreviewManager>();
        Container->Bind<Cameras::GameCamera>().As<Cameras::Interfaces::IGameCamera, Di::IInitializable>();
        Container->Bind<SceneComposition::CompositionManager>()
            .As<SceneComposition::ICompositionManager, SceneComposition::ICompositionHolder>();
        Container->Bind<SceneComposition::CompositionController>()
            .As<SceneComposition::ICompositionController, Di::IDisposable, Di::IInitializable>();
        _hasBackdrop = true;
        _backdropTrigger = trigger;
    }

    // Starts the container, brings up the backdrop if one was bound, then shows TPresenter as the
    // route "screen" with `children` reachable from it. Time passes at each stage, and a test's
    // own timing begins after the last 0.3 s.
    template <class TPresenter>
    RoutePtr Open(const Framework::RouteManagement::Scenes::Nodes::ChildRoutes& children = {}) {
        Container->Start();
        Wait(1);
        if (_hasBackdrop) {
            auto& backdrop = Container->Resolve<SceneComposition::ICompositionController>();
            backdrop.Load();
            // The trigger is set only once loading has ended, and the 2 s after it give the
            // backdrop time to move before the screen opens.
            Await([&] { return backdrop.LoadingEnded(); });
            if (_backdropTrigger) backdrop.SetTrigger(*_backdropTrigger);
            Wait(2);
        }
        // _scene is set here, so tests can use it only after Open.
        _scene = Container->Resolve<IUiManager>().CreateUiScene("test");
        _scene->AddRoute<TPresenter>("screen", children);
        const RoutePtr route = _scene->RouteTo("screen", true);
        Wait(0.3f);
        return route;
    }

    // The active node of that name on any screen; "Parent/Child" narrows it.
    static Engine::Ref<Engine::Node> Shown(const std::string& path) {
        // For "Losses/Value" the slash is at 6: nodes named "Losses" are tried and "Value" is
        // looked up under each. Without a slash, substr(0, npos) gives the whole path.
        const size_t slash = path.find('/');
        for (const auto& rect : Engine::FindComponents<Engine::RectTransform>()) {
            Engine::Ref<Engine::Node> node = rect->GetNode();
            if (node->Name() != path.substr(0, slash)) continue;
            if (slash != path.npos) node = node->Find(path.substr(slash + 1));
            // A missing child or an inactive node does not end the search, since another screen
            // may have a node of the same name that is on show.
            if (node && node->ActiveInHierarchy()) return node;
        }
        // The empty reference counts as false, so tests can use Shown directly as a condition.
        return {};
    }

    // Gives the last text found for the node. The node must be on show and have at least one text,
    // so check with Shown first where that is in doubt.
    static std::string TextOf(const std::string& path) { return Texts(*Shown(path)).back(); }

    // The node must be on show. Pass a shorter wait to look at the screen before its animation has
    // finished.
    static void Tap(const std::string& path, float wait = 0.5f) {
        TouchScreen::Tap(*Shown(path));
        Wait(wait);
    }

    // Covers just the views that exist at the time of the call, so call it once the screen is
    // open. Views without a context have nothing to match and are passed over.
    static void ExpectEveryKeyBound() {
        for (const auto& view : Engine::FindComponents<Framework::Views::ViewElement>()) {
            if (!view->Context()) continue;
            EXPECT_THAT(view->Context()->UnmatchedKeys(), testing::IsEmpty());
        }
    }

    // Looks for `name` anywhere in the event's text, so "open" also counts an event that contains
    // "reopen". An event counts once however often the name occurs in it.
    long EventsNamed(std::string_view name) const {
        return std::ranges::count_if(_events, [&](const std::string& event) { return event.find(name) != event.npos; });
    }

    Device& _phone;
    UiScenePtr _scene;

private:
    template <class... T>
    void Share() {
        (Container->BindInstance(_phone.Get<T>()), ...);
    }

    template <class TBlind, class TContract>
    void BindBlind() {
        // Bind's result depends on TBlind, hence the `template` before As. The extra contracts let
        // the container initialise the blind on start and dispose of it at the end.
        Container->Bind<TBlind>().template As<TContract, Di::IInitializable, Di::IDisposable>();
    }

    std::vector<std::string> _events;
    bool _hasBackdrop = false;
    std::optional<GameCore::UserInterfaceFramework::SceneComposition::CompositionTrigger> _backdropTrigger;
};

}
