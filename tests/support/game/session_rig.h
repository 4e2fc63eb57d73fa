// Several clients in one test, each with the real network and lobby services in a container of its own, against one
// embedded room service. Scenes, screens and the backend are outside it: what is asked of them is written down.
#pragma once

#include <gmock/gmock.h>

#include <list>

#include "game/app/scene_loading/i_scene_loader.h"
#include "game/backend/account_providers.h"
#include "game/backend/services/analytics/game_analytics.h"
#include "game/backend/social_providers.h"
#include "game/core/config/config.h"
#include "game/core/flow/utilities_installer.h"
#include "game/gameplay/modes/controllers/mode_factories.h"
#include "game/gameplay/modes/sessions/i_lobby_manager.h"
#include "game/gameplay/modes/sessions/session_mode_registry.h"
#include "game/network/core/color_slots.h"
#include "game/network/room/installers.h"
#include "game/network/room/net_manager.h"
#include "game/network/room/network_lobby.h"
#include "game/network/room/room_settings.h"
#include "game/network/session/session_data_context_impl.h"
#include "game/settings/data/version/project_version_provider.h"
#include "game/settings/local/game_settings.h"
#include "game/settings/local/language_manager.h"
#include "game/ui/routes/presenters/ui_manager.h"
#include "platform/base/loop.h"
#include "server/rooms/room_hosts.h"
#include "tests/support/log_capture.h"

namespace Testing {

// No scene is ever loaded or reported as loading. A test reads from Names where the game wanted to
// go.
class RecordedScenes final : public GameCore::SceneControllers::ISceneLoader {
public:
    Engine::Ref<GameCore::SceneControllers::ISceneController> SceneController() const override { return {}; }
    Engine::Scene CurrentScene() const override { return {}; }
    std::string ViewLoadingKey() const override { return {}; }
    bool InLoading() const override { return false; }
    // The listener is not kept, so it hears of no progress, and code that waits for a scene to
    // finish loading gets no word from here.
    Engine::Subscription Report(Engine::Ref<GameCore::SceneControllers::ISceneLoaderListener>) override { return {}; }
    void LoadScene(std::string sceneName, std::vector<std::string>, std::vector<std::string>,
                   std::vector<Di::Container*>) override {
        Names.push_back(std::move(sceneName));
    }

    // In the order asked for, repeats included. Nothing here clears it.
    std::vector<std::string> Names;
};

// Answers every request with `Answer`, in the next frame.
class RecordedBackend final : public Engine::Tracked,
                              public GameCore::Backend::Account::IBackendDataLoadProvider,
                              public GameCore::Backend::GameStatistics::Interfaces::IBackendPlayerStatisticsProvider,
                              public GameCore::Backend::Analytics::EventsInterfaces::ISettingsAnalytics {
public:
    using Text = const std::string&;
    using Done = GameCore::Backend::DataCallback;
    using Failed = GameCore::Backend::BackendApiResponseFailed;
    using UserStats = GameCore::Backend::GameStatistics::UserStats;

    // The failure callback is dropped here and in the other requests, so this backend can answer
    // with success or stay silent, but not refuse.
    void LoadUserReadOnlyData(Text, Done done, Failed) override { Reply(done); }
    void DoubleRewards(Text, Done done, Failed) override { Reply(done); }
    void SendGameResult(Text, Text player, const UserStats& stats, Done done, Failed) override {
        // Loses one record and then resets itself. With LosesResultOf set to "b", the first result
        // for b is neither stored nor answered, while the second is stored as usual. The check for
        // empty keeps a player with an empty id from matching when nothing is to be lost.
        if (!LosesResultOf.empty() && LosesResultOf == player) {
            LosesResultOf.clear();
            return;
        }
        // Keyed by the player the result is about, not by the client that sent it. A later result
        // for the same player replaces the earlier one, so the map shows the last state and not
        // how many were sent.
        Results[player] = stats;
        Reply(done);
    }
    void ProofGameResult(Text, Text player, Text hash, Done done, Failed) override {
        // Kept apart from Results, and not touched by LosesResultOf: a proof arrives even when the
        // result it belongs to was lost.
        Proofs[player] = hash;
        Reply(done);
    }

    std::optional<int32_t> Revision() const override { return {}; }
    // From here down requests are swallowed: neither callback is called, so a caller that waits
    // for one of them waits for good. Give a method a Reply before testing code that depends on
    // its answer.
    void LoadRevisionsVersion(Done, Failed) override {}
    void LoadInternalCommonData(Text, Done, Failed) override {}
    void LoadUserPublicData(Text, Done, Failed) override {}
    void SaveUserPublicData(Text, Text, Done, Failed) override {}
    void SetFirstEnterItemKit(Text, Text, Done, Failed) override {}
    void CheckAvailableItemKit(Text, Done, Failed) override {}
    void RefreshPlayerStatistics(GameCore::Backend::GameStatistics::Interfaces::StatisticsCallback, Failed) override {}
    void SettingChanged(Text, bool) override {}
    void SettingChanged(Text, float) override {}
    void SettingChanged(Text, Text) override {}

    // Read when the reply is delivered, not when the request is made, so a change between the two
    // already shows in the pending answer.
    std::string Answer;
    // The next record of this player is lost, as when its sender dies before it arrives.
    std::string LosesResultOf;
    std::map<std::string, std::string> Proofs;
    std::map<std::string, UserStats> Results;

private:
    void Reply(Done done) {
        // Posted rather than called at once, so that the asking code has returned before its
        // answer comes, as with a real backend. Calling `done` here would run it inside the
        // request.
        Engine::Loop::Post(this, [this, done] { done(Answer, GameCore::Backend::ResultCode::Success); });
    }
};

// The clients of one test cannot share the one profile's stored settings.
class NearestRegionSettings final : public GameCore::GameSettings::IGameSettingsManager {
public:
    using Quality = GameCore::GameSettings::GameQuality::RenderQualityLevel;
    using Fps = GameCore::GameSettings::GameQuality::FpsRateTarget;
    using Input = GameCore::GameSettings::GameQuality::InputType;

    // Together with the empty region below, this leaves the choice of region to the network code,
    // so no test depends on a stored one.
    bool AutoSelectRegion() const override { return true; }
    std::string NetworkConnectionRegion() const override { return {}; }

    // From here on the getters give zero values: the enumerator with value 0, 0 for numbers and
    // false for flags. Code that divides by such a number or looks it up in a table has to cope
    // with that.
    Quality CurrentRenderQualityLevel() const override { return {}; }
    Fps CurrentFpsRate() const override { return {}; }
    Fps MaxFpsRate() const override { return {}; }
    bool FixedDragPointState() const override { return {}; }
    Input CurrentInputType() const override { return {}; }
    float TrackPadSensitivity() const override { return {}; }
    float TrackPadAcceleration() const override { return {}; }
    bool ShowPlayerNameInHighlight() const override { return {}; }
    bool ShowPlayerDistanceInHighlight() const override { return {}; }
    std::shared_ptr<const GameCore::GameSettings::UiLayoutWithSprites> UiCustomsData() const override {
        return _layout;
    }
    // The setters keep nothing, so a getter gives the same answer before and after.
    void SetRenderQualityLevel(Quality, bool) override {}
    void SetTargetFps(Fps, bool) override {}
    void SetRegionAutoSelection(bool, bool) override {}
    void SetNetworkRegion(std::optional<std::string>, bool) override {}
    void SetFixedDragPointState(bool, bool) override {}
    void SetInputType(Input, bool) override {}
    void SetTrackPadSensitivity(float, bool) override {}
    void SetTrackPadAcceleration(float, bool) override {}
    void SetShowAllyName(bool, bool) override {}
    void SetShowAllyDistance(bool, bool) override {}
    void SetUiCustomsData(GameCore::GameSettings::UiLayout, bool) override {}
    void SaveSettings() override {}
    void ResetUiCustomsData() override {}

private:
    // Default-made but not null, so readers can follow the pointer without a check.
    std::shared_ptr<const GameCore::GameSettings::UiLayoutWithSprites> _layout =
        std::make_shared<GameCore::GameSettings::UiLayoutWithSprites>();
};

// Presenters and scenes come back null, and TryGetScene returns false without touching its out
// parameter. It serves both Device and the bare session below.
class NoScreens final : public GameCore::UserInterfaceFramework::Managers::IUiManager {
public:
    using UiScenePtr = GameCore::UserInterfaceFramework::RouteManagement::Scenes::UiScenePtr;

    std::shared_ptr<GameCore::UserInterfaceFramework::Presenter::PresenterBase> CreatePresenter(
        const GameCore::UserInterfaceFramework::Presenter::PresenterType&, const std::string&) override {
        return {};
    }
    UiScenePtr CreateUiScene(const std::string&) override { return {}; }
    bool TryGetScene(const std::string&, UiScenePtr&) const override { return false; }
};

// A session without screens and without equipment.
class BareSessionInstaller final : public GameCore::Network::Interfaces::ISessionInstaller {
public:
    void Install(Di::Container& container) override {
        container.Install<GameCore::Network::Implementation::NetworkSessionInstaller>();
        container.Install<GameCore::Network::RelayIntegration::RelayIntegrationSessionInstaller>();
        container.Install<GameCore::Network::Sessions::Implementation::SessionInstaller>();
        container.Install<GameCore::SessionModes::Implementation::SessionModeInstaller>();
        container.Bind<NoScreens>().As<GameCore::UserInterfaceFramework::Managers::IUiManager>();
        container.Bind<NoBotLevels>().As<GameCore::Network::Sessions::Interfaces::IBotCalculationProvider>();
    }

private:
    struct NoBotLevels : GameCore::Network::Sessions::Interfaces::IBotCalculationProvider {
        // Returns at once, so bots get no item level from here.
        void CalculateBotItemLvl() override {}
    };
};

// Lighter than Device: no player data, and a recorded backend in place of the real one. It does
// not dispose of its own container, which SessionRig does in TearDown.
class SessionClient : public Engine::Tracked {
public:
    SessionClient(Online::Dialer dial, RecordedBackend& backend)
        : Rooms(Configs.GetConfig<GameCore::Network::RelayIntegration::RoomServiceSettings>().ForClient(),
                std::move(dial)) {
        // Pumped by hand, where Device uses PumpEveryFrame, so that IsHung can stop it. The flag
        // is looked at every frame, so a test can hang a client and wake it again. While hung, the
        // client does not close its connection: the server just hears nothing.
        Engine::Loop::On(Engine::Phase::Answers, this, [this] {
            if (!IsHung) Rooms.Pump();
        });
        Bind(backend);
        // Comes after Bind, as the services started here resolve the others from the container.
        Container->Start();
    }

    GameCore::Network::Interfaces::INetManager& Net() { return Get<GameCore::Network::Interfaces::INetManager>(); }
    GameCore::Network::Interfaces::INetworkLobby& Lobby() {
        return Get<GameCore::Network::Interfaces::INetworkLobby>();
    }
    auto& Context() { return Get<GameCore::Network::Sessions::Implementation::SessionDataContext>(); }
    // Follows the controller without a check, so ask it only once Context().HasActiveSession() is
    // true. Id and IsIn go through it and need the same.
    GameCore::Network::Sessions::Interfaces::ISessionController& Session() { return *Context().SessionController(); }
    GameCore::Network::UserId Id() { return Session().LocalPlayerId(); }
    bool IsIn(Common::LobbyState state) {
        return Session().LobbyManager().StateManager().LocalState().IsInState(state);
    }

    template <class T>
    T& Get() {
        return Container->Resolve<T>();
    }

    GameCore::Configuration::ConfigManager Configs;
    // Needs Configs above it, as its initializer reads the settings from there.
    Online::RoomClient Rooms;
    RecordedScenes Scenes;
    // A hung client sends and hears nothing, until the server gives it up.
    bool IsHung = false;
    // Last among the members, so that this pointer to the container is dropped before the configs,
    // rooms and scenes bound into it are destroyed.
    std::shared_ptr<Di::Container> Container = std::make_shared<Di::Container>();

private:
    void Bind(RecordedBackend& backend) {
        using namespace GameCore;
        Di::Container& c = *Container;
        c.BindInstance(Configs);
        c.BindGeneric<Configuration::Config>(Di::Lifetime::PerRequest);
        c.BindInstance(Rooms);
        c.BindInstance(Scenes).As<SceneControllers::ISceneLoader>();
        // One object behind three interfaces, and the same one for all clients of a rig, so
        // results sent by different clients meet in one map.
        c.BindInstance(backend)
            .As<Backend::Account::IBackendDataLoadProvider,
                Backend::GameStatistics::Interfaces::IBackendPlayerStatisticsProvider,
                Backend::Analytics::EventsInterfaces::ISettingsAnalytics>();
        c.Install<Utilities::UtilitiesInstaller>();
        c.Install<Network::RelayIntegration::RelayIntegrationInstaller>();
        c.Bind<DataContexts::ResourceManagement::ResourcesDataContext>()
            .As<DataContexts::ResourceManagement::IResourcesDataContext>();
        c.Bind<NearestRegionSettings>().As<GameSettings::IGameSettingsManager>();
        c.Bind<DatabaseSystem::ProjectVersionProvider>().As<DatabaseSystem::IProjectVersionProvider>();
        c.Bind<LanguageSystem::LanguageManager>().As<LanguageSystem::ILanguageManager>();
        c.Bind<Network::Implementation::ColorSlotManager>().As<Network::Interfaces::IColorSlotManager>();
        // Context asks for this class by its own type, while the game goes through the interface,
        // so replacing the class here breaks the helpers above.
        c.Bind<Network::Sessions::Implementation::SessionDataContext>()
            .As<Network::Sessions::Interfaces::ISessionLobbyContext>();
        // Each session is set up without screens and equipment, which lets clients play with no
        // player data loaded.
        c.Bind<BareSessionInstaller>().As<Network::Interfaces::ISessionInstaller>();
        c.Bind<GameLayer::Network::SimpleLobbyFactory>()
            .As<SessionModes::Lobby::Interfaces::ILobbyControllerFactoryChain>();
        c.Bind<SessionModes::Implementation::SessionModeRegistry>()
            .As<SessionModes::Game::Interfaces::ISessionModeRegistry>();
    }
};

class SessionRig : public testing::Test {
protected:
    void TearDown() override {
        // All containers are disposed of while the room service and the backend are still alive.
        // The clients themselves stay in the list until the rig is destroyed, so the frame after
        // this still finds their members.
        for (SessionClient& client : _clients) client.Container->Dispose();
        Engine::Loop::Step();
    }

    static void Await(const std::function<bool()>& done, float mostSeconds = 60) {
        // Throws instead of noting a failure, because the steps after a wait count on its result:
        // Enter, for one, would hand back a client without a session.
        if (!Engine::Loop::RunUntil(done, mostSeconds)) throw Engine::Error("What the test waits for did not happen");
    }

    void SignIn(SessionClient& client, const std::string& account) {
        // Issued by the same tokens the room service was built with, for this account and this app
        // id. The expiry is the largest 64-bit value, so it cannot run out during a test.
        client.Net().SetAuthParams(account, _tokens.Issue(account, client.Net().AppId(), INT64_MAX));
        client.Net().UpdateNickName("Player " + account);
        // The account and the name are set before this, so the connection starts with both.
        client.Net().Connect();
        Await([&] { return client.Lobby().InLobby(); });
    }

    // The client is built but not signed in, so a test can still change it before SignIn. Each
    // gets a dialer of its own but shares the backend.
    SessionClient& Make() { return _clients.emplace_back(_rooms.MakeDialer(), _backend); }

    SessionClient& Connect(const std::string& account) {
        SessionClient& client = Make();
        SignIn(client, account);
        return client;
    }

    // Until it has its place.
    static void Enter(SessionClient& client, const std::string& mode) {
        EXPECT_TRUE(client.Lobby().JoinRandomRoom(mode));
        // The order matters: IsIn follows the session controller, so it may be asked only once
        // there is an active session.
        Await([&] { return client.Context().HasActiveSession() && client.IsIn(Common::LobbyState::Initialized); });
    }

    // Goes all the way from nothing to a place in a match. Use Make or Connect to stop earlier,
    // for example to test the lobby or a failed entry.
    SessionClient& Join(const std::string& account, const std::string& mode = "team_deathmatch") {
        SessionClient& client = Connect(account);
        Enter(client, mode);
        return client;
    }

    // Declared first, so it is made before the services and clients and destroyed after them.
    LogCapture _log;
    RecordedBackend _backend;
    // A fresh key for each test. It has to stand above _rooms, which is built from it.
    Server::RoomTokens _tokens = Server::RoomTokens::WithRandomKey();
    Server::EmbeddedRoomService _rooms{_tokens};
    // A list keeps the references that Make, Connect and Join hand out valid while more clients
    // are added. Below the backend and the rooms, so that the clients are destroyed before both.
    std::list<SessionClient> _clients;
};

}
