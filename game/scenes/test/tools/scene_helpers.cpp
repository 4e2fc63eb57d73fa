// What development scenes need because they run outside the game's flow.
#include "game/backend/services/in_app/in_app_manager.h"
#include "platform/assets/registry.h"
#include "platform/base/format.h"
#include "platform/base/preferences.h"
#include "platform/base/random.h"
#include "platform/di/container.h"
#include "platform/input/input.h"
#include "platform/online/backend/backend_client.h"
#include "platform/online/rooms/room_client.h"
#include "platform/physics/physics.h"

namespace Scenes {

// Only a match steps the physics world by itself.
class PhysicsStepper final : public Engine::Component {
    void OnFixedUpdate() override { Engine::Physics::Simulate(); }
};
REGISTER_TYPE(PhysicsStepper)

// Moves its node over the ground with the arrow keys.
class KeyboardMover final : public Engine::Component {
public:
    STORED_FIELDS(_speed)

private:
    void OnUpdate() override {
        const Engine::Vector3 direction(Engine::Input::Axis("Horizontal"), 0, Engine::Input::Axis("Vertical"));
        GetTransform().SetPosition(GetTransform().Position() + direction * _speed * Engine::Time::Delta());
    }

    float _speed = 3;
};
REGISTER_TYPE(KeyboardMover)

// Gives the scene a room client of its own: the game would take any room that its client joins for a match.
class SceneRoomClientInstaller final : public Engine::Component, public Di::Installer {
public:
    void InstallBindings(Di::Container& container) override {
        const auto& settings = container.Resolve<Online::RoomClient>().ServerSettings();
        const auto client = std::make_shared<Online::RoomClient>(settings, container.Resolve<Online::Dialer>());
        client->PumpEveryFrame();
        container.BindShared(client);
    }
};
REGISTER_TYPE(SceneRoomClientInstaller)

// Signs in to an account of the scenes' own, so that the room service admits the client and the store sells
// `_products`.
class DevelopmentSignIn final : public Engine::Component, public Di::IInjectable {
public:
    STORED_FIELDS(_products)

    void Inject(Di::Container& container) override {
        _backend = container.Resolve<Online::BackendClient>();
        _rooms = container.Resolve<Online::RoomClient>();
        if (!_products.empty()) _store = container.Resolve<GameCore::InAppSystem::IInAppManager>();
    }

private:
    void OnStart() override {
        constexpr const char* DeviceKey = "DevelopmentDeviceId";
        if (!Engine::Preferences::Has(DeviceKey)) Engine::Preferences::SetString(DeviceKey, Engine::NewGuid());
        _backend->LoginWithDevice(Engine::Preferences::GetString(DeviceKey), true,
                                  {this, &DevelopmentSignIn::OnSignedIn}, {this, &DevelopmentSignIn::OnFailed});
    }

    void OnSignedIn(const Online::Login& login) {
        const auto useToken = [this, player = login.PlayerId](const std::string& token) {
            _rooms->SetAuthValues({{"username", player}, {"token", token}});
        };
        _backend->GetRoomToken(_rooms->ServerSettings().AppId, {this, useToken}, {this, &DevelopmentSignIn::OnFailed});
        if (_store) _store->InitializePurchasing(_products);
    }

    void OnFailed(Online::BackendError error) {
        Engine::Log::Error(Engine::Format("The scene could not sign in: {0}", error));
    }

    std::vector<std::string> _products;
    Engine::Ref<Online::BackendClient> _backend;
    Engine::Ref<Online::RoomClient> _rooms;
    Engine::Ref<GameCore::InAppSystem::IInAppManager> _store;
};
REGISTER_TYPE(DevelopmentSignIn)

}
