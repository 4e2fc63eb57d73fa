// Several devices in one test, each with the real backend client, player data and room connection in a container of
// its own, against one real backend and room service. Scenes and popups are only written down.
#pragma once

#include "game/backend/backend_installer.h"
#include "game/backend/cloud/game_cloud_user_data_system.h"
#include "game/backend/services/ads/ads_manager.h"
#include "game/backend/services/google_play_services_manager.h"
#include "game/backend/services/push_hub_manager.h"
#include "game/data/account/authorization_data_context.h"
#include "game/data/account/user_data_context.h"
#include "game/data/installer/data_contexts_installer.h"
#include "game/data/items/i_items_data_context.h"
#include "game/data/root_data_context.h"
#include "game/data/store/inventory_money_data_context.h"
#include "game/settings/data/version/project_version_database.h"
#include "game/ui/routes/presenters/dialog_contracts.h"
#include "platform/online/phone/phone.h"
#include "tests/support/backend_host.h"
#include "tests/support/game/session_rig.h"

namespace Testing {

// Keeps only the buttons of the popup asked for last. Texts and the callback are dropped, so a
// test can answer a popup through Press but not read what it says.
class RecordedPopups final : public GameCore::UserInterfaceFramework::MessageBoxes::IPopupManager {
public:
    using Button = GameCore::UserInterfaceFramework::MessageBoxes::PopupButton;

    void ShowPopup(const std::string&, const std::string&, bool, Engine::Callback<>,
                   std::vector<Button> buttons) override {
        // A popup asked for while another is open replaces its buttons, and the earlier ones can
        // no longer be pressed.
        Buttons = std::move(buttons);
    }

    void Press(const std::string& label) {
        // Taken out before the action runs: if the action opens the next popup, that one fills
        // Buttons, and clearing them afterwards would lose it. The local copy also keeps the
        // action alive while it runs. A second Press without a new popup finds nothing and throws.
        // After a wrong label the buttons are gone too.
        const std::vector<Button> shown = std::exchange(Buttons, {});
        const auto button = std::ranges::find(shown, label, &Button::Label);
        if (button == shown.end()) throw Engine::Error("No button " + label);
        button->Action();
    }

    std::vector<Button> Buttons;
};

class Device : public Engine::Tracked {
public:
    // The container is started last, once the preferences folder points at this device and both
    // groups of services are bound, so that what starts already finds its own profile and
    // everything it asks for.
    Device(std::string profile, BackendHost& host, Online::Dialer dial)
        : Profile(std::move(profile)),
          Client(host.MakeLink()),
          Rooms(Configs.GetConfig<GameCore::Network::RelayIntegration::RoomServiceSettings>().ForClient(),
                std::move(dial)) {
        Use();
        Rooms.PumpEveryFrame();
        BindNetwork(*Container);
        BindPlayer(*Container);
        Container->Start();
    }

    // The services last until the frame's end, and must not go on loading through a client that is gone.
    ~Device() override {
        // The root is itself resolved from the container, so it has to be reset before the
        // container is disposed of.
        Root().Reset();
        Container->Dispose();
    }

    template <class T>
    T& Get() {
        return Container->Resolve<T>();
    }

    // The preferences are the process's, so only one device at a time can sign in or buy.
    void Use() const { Engine::Profile::SetFolder(Profile); }

    GameLayer::DataContexts::DataContext& Root() { return Get<GameLayer::DataContexts::DataContext>(); }
    auto& Authorization() { return Root().AuthorizationDataContext(); }
    auto& Items() { return Root().ItemsDataContext(); }
    int Money() { return Root().InventoryMoneyDataContext().Money(); }
    std::string Id() { return Get<GameCore::Backend::Account::IBackendPlayerInfoProvider>().PlayerId(); }
    // What the export screen shows, and another device imports the account with.
    std::string Code() {
        // Another device may have set the folder last, so this one's is put back before the
        // account is read. It stays set afterwards.
        Use();
        return Authorization().SerialId();
    }

    // What the application does before another login.
    void LogOut() {
        // Unlike Code and the rig's Load, this does not switch the preferences. With several
        // devices, call Use first, or the folder set last stays in force.
        Authorization().ClearUserSession();
        Root().Reset();
        Authorization().LogOut();
    }

    const std::string Profile;
    // Has to stay above Rooms, whose initializer reads the room service's settings from it.
    GameCore::Configuration::ConfigManager Configs;
    Online::BackendClient Client;
    Online::RoomClient Rooms;
    RecordedScenes Scenes;
    RecordedPopups Popups;
    // Declared after all that is bound into it as an instance, so that this pointer is let go
    // before those members are destroyed.
    std::shared_ptr<Di::Container> Container = std::make_shared<Di::Container>();

private:
    // Near to what SessionClient binds, but sessions are set up by CommonSessionInstaller instead
    // of the bare one, and no recorded backend is bound: the backend's side comes from BindPlayer.
    void BindNetwork(Di::Container& c) {
        using namespace GameCore;
        c.BindInstance(Configs);
        c.BindGeneric<Configuration::Config>(Di::Lifetime::PerRequest);
        c.BindInstance(Rooms);
        c.BindInstance(Scenes).As<SceneControllers::ISceneLoader>();
        c.Install<Utilities::UtilitiesInstaller>();
        c.Install<Network::RelayIntegration::RelayIntegrationInstaller>();
        c.Bind<DataContexts::ResourceManagement::ResourcesDataContext>()
            .As<DataContexts::ResourceManagement::IResourcesDataContext>();
        c.Bind<NearestRegionSettings>().As<GameSettings::IGameSettingsManager>();
        c.Bind<LanguageSystem::LanguageManager>().As<LanguageSystem::ILanguageManager, Di::IInitializable>();
        c.Bind<Network::Implementation::ColorSlotManager>().As<Network::Interfaces::IColorSlotManager>();
        c.Bind<Network::Sessions::Implementation::SessionDataContext>()
            .As<Network::Sessions::Interfaces::ISessionLobbyContext>();
        c.Bind<Installers::Network::Session::CommonSessionInstaller>().As<Network::Interfaces::ISessionInstaller>();
        // Presenters and UI scenes come back null from here, so code under test that asks for one
        // has to bear an empty result.
        c.Bind<NoScreens>().As<UserInterfaceFramework::Managers::IUiManager>();
        c.Bind<GameLayer::Network::SimpleLobbyFactory>()
            .As<SessionModes::Lobby::Interfaces::ILobbyControllerFactoryChain>();
        c.Bind<SessionModes::Implementation::SessionModeRegistry>()
            .As<SessionModes::Game::Interfaces::ISessionModeRegistry>();
    }

    // Adds the account, shop and saved data on top of BindNetwork. The client and the popups are
    // the device's own members, so a test can watch requests and press buttons from outside the
    // container.
    void BindPlayer(Di::Container& c) {
        using namespace GameCore;
        c.BindInstance(Client);
        c.BindInstance(Popups).As<UserInterfaceFramework::MessageBoxes::IPopupManager>();
        Online::BindPhoneServices(c);
        c.Bind<Ads::AdsManager>().As<Ads::IAdsManager, Di::IInitializable, Di::IDisposable>();
        c.Bind<PushHub::PushHubManager>().As<PushHub::INotificationEventProvider, Di::IInitializable>();
        c.Bind<GooglePlayServicesIntegration::GooglePlayServicesManager>()
            .As<GooglePlayServicesIntegration::IGooglePlayServicesManager, Di::IInitializable>();
        c.Bind<DatabaseSystem::ProjectVersionProvider>()
            .As<DatabaseSystem::IProjectVersionProvider, DatabaseSystem::IProjectDataBaseProvider>();
        c.Bind<GameCloudIntegration::GameCloudUserDataSystem>().As<SaveSystem::IUserDataSystem>();
        c.Bind<DatabaseSystem::ProjectVersionDatabase>();
        c.Bind<DatabaseSystem::ProjectInfoDatabaseManager>();
        c.Install<Backend::BackendInstaller>();
        c.Install<GameLayer::DataContexts::DataContextsInstaller>();
    }
};

// Play is the usual way in: it starts a device, loads its player and picks the first kit. Start
// and Load do the earlier steps alone, for tests that need to act between them.
class PlayerRig : public testing::Test {
protected:
    explicit PlayerRig(BackendLink link = BackendLink::Embedded) : _host(link) {}

    void TearDown() override {
        // The devices go while the host and the room service still live, as both are members
        // destroyed only later. The frame after that lets go of what lasts until a frame's end.
        _devices.clear();
        Engine::Loop::Step();
    }

    void Await(const std::function<bool()>& done) { _host.Await(done); }

    // Until no device waits for the backend, also for what the answers ask in turn.
    void Settle() {
        const auto idle = [](const Device& device) { return device.Client.RequestsInFlight() == 0; };
        // Each round steps first, so that an answer already here can send its next request before
        // the wait looks. If request A's answer asks for B a frame later, the first round waits
        // for A, and the second round's step sends B before its wait.
        for (int round = 0; round < 3; ++round) {
            Engine::Loop::Step();
            Await([&] { return std::ranges::all_of(_devices, idle); });
        }
    }

    // Devices of one name share their preferences.
    Device& Start(const std::string& name) { return _devices.emplace_back(_folder + "/" + name, _host, Dial()); }

    // How a device reaches the room service.
    virtual Online::Dialer Dial() { return _rooms.MakeDialer(); }

    // Ends the program without a word to the backend.
    void Kill(Device& device) {
        // Compared by address, as two devices may share a name. The reference passed in is dead
        // after this line, so the caller must not use it again.
        _devices.remove_if([&](const Device& each) { return &each == &device; });
        Engine::Loop::Step();
    }

    Device& Load(Device& device) {
        // The device stays the one in use after the return, so a test that goes back to an earlier
        // device has to call its Use again.
        device.Use();
        device.Root().Load();
        Await([&] { return device.Root().IsInitialized(); });
        // The root can be initialized while requests are still on their way, so those are waited
        // for as well.
        Settle();
        return device;
    }

    Device& Play(const std::string& name, const std::string& kit = "kit_assault") {
        Device& device = Load(Start(name));
        auto& kits = device.Get<GameCore::DataContexts::Items::IFirstEnterItemsContext>();
        // A player who already has a kit, such as one started again under the same name, comes
        // back here, and `kit` is ignored.
        if (!kits.IsFirstEnter()) return device;
        kits.ScheduleUserItemKit(kit);
        kits.SetUserItemKit();
        // Load fetched items and money before the kit was set, so both are asked for anew, and
        // Settle waits for the answers.
        device.Items().LoadUserData();
        device.Root().InventoryMoneyDataContext().BackendRefresh();
        Settle();
        return device;
    }

    LogCapture _log;
    // Read once, before a device's Use moves the folder. From a folder p, devices a and b get p/a
    // and p/b, where reading it afresh would give p/a/b.
    const std::string _folder = Engine::Profile::Folder();
    BackendHost _host;
    // Built from the host's options, so it has to stay below _host. Both work with the same tokens
    // and matches.
    Server::EmbeddedRoomService _rooms{_host.Options.Tokens, {}, _host.Options.Matches};
    // A list, because tests hold references to devices while more are started, and a vector would
    // move them. Declared last, so that devices left over go before the services they talk to.
    std::list<Device> _devices;
};

}
