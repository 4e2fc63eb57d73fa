// Clients in one room of an embedded room service, each with the real channels, factory, registry and user contexts.
// What a match has around them (the session, equipment, bags and spawn points) is doubled.
#pragma once

#include <gmock/gmock.h>

#include <list>

#include "game/core/flow/utilities_installer.h"
#include "game/data/session_equipment/i_session_equipment_context.h"
#include "game/ecs/entities/factory/game_entity_factory.h"
#include "game/ecs/entities/factory/network_factory.h"
#include "game/ecs/entities/registry/game_entities_registry.h"
#include "game/ecs/entities/registry/network_registry.h"
#include "game/ecs/entities/replication/static_net_state_cache.h"
#include "game/ecs/entities/shooting/shooting_manager.h"
#include "game/ecs/entities/users/avatar_creator.h"
#include "game/ecs/entities/users/game_entity_controller.h"
#include "game/ecs/entities/users/user_entities_manager.h"
#include "game/gameplay/combat/items/records/user_items.h"
#include "game/network/core/common_event_channel.h"
#include "game/network/core/network_time_manager.h"
#include "game/network/room/relay_event_channel.h"
#include "platform/base/loop.h"
#include "platform/online/rooms/room_client.h"
#include "server/rooms/room_hosts.h"
#include "tests/support/log_capture.h"

namespace EntityRoomTest {

namespace Net = GameCore::Network;
namespace Management = GameCore::Entities::Management;
using namespace GameCore::Entities::Network::Factories;
using namespace GameCore::Entities::Network::Factories::Registry;
using ::Common::Network::EventCode;
using Net::UserTag;
using Bytes = std::vector<uint8_t>;

// The id is above 255, so code that keeps only one byte of it would lose this bot.
constexpr UserId Bot{UserTag::Bot, 300};

// A member that a test does not expect to be called fails loudly instead of giving back an
// invented value. As the function does not return, members with a result can consist of this call
// alone, even those that return a reference.
[[noreturn]] inline void Unused() { throw Engine::NotSupportedError("The entity services should not need this."); }

// The first player manages every bot.
struct Bots : Net::Sessions::Interfaces::IBotManager {
    // Id 1 is the client that creates the room. Only the number is compared and not the tag, and
    // the bot in question is not looked at.
    bool IsBotManager(UserId, UserId userId) const override { return userId.Id == 1; }

    void BindBot(UserId, UserId) override { Unused(); }
    bool UnbindBot(UserId) override { Unused(); }
    bool HasBot(UserId) const override { Unused(); }
    UserId GetBotManager(UserId) const override { Unused(); }
    bool TryGetBotManager(UserId, UserId&) const override { Unused(); }
    int GetManagedBots(UserId, std::vector<UserId>&) const override { Unused(); }
};

// Answers only the three questions that the entity services ask: who the local player is, which
// channel to use and who manages the bots. It owns none of these; the references point to the
// client's id and to objects of the client's container.
struct Session : Utility::Objects::DisposableObject, Net::Sessions::Interfaces::ISessionController {
    Session(UserId& local, Net::Interfaces::ICommonEventChannel& channel, Bots& bots)
        : Local(local), Channel(channel), TheBots(bots) {}

    UserId LocalPlayerId() const override { return Local; }
    Net::Interfaces::ICommonEventChannel& NetworkChannel() const override { return Channel; }
    // Returns the double's own type, which an override may do because it derives from the
    // interface. A const member can hand out a mutable object here since constness does not pass
    // through a reference member.
    Bots& BotManager() const override { return TheBots; }

    // The rest of the interface throws. A service that starts to use one of these members needs a
    // real answer here first.
    const std::string& SessionId() const override { Unused(); }
    Net::Interfaces::ISlotManager& SlotManager() const override { Unused(); }
    const std::string& GameModeKey() const override { Unused(); }
    bool IsInitialized() const override { Unused(); }
    Di::Container& SessionContainer() const override { Unused(); }
    std::string GetUserName(UserId) const override { Unused(); }
    std::string GetUserName(Net::SlotId) const override { Unused(); }
    bool HasUserState(UserId) const override { Unused(); }
    bool TryGetUserState(UserId, Net::UserState&) const override { Unused(); }
    const std::vector<UserId>& Users() const override { Unused(); }
    UserId MasterPlayerId() const override { Unused(); }
    int PlayersCount() const override { Unused(); }
    int UserCount() const override { Unused(); }
    UserId GetUserByAccountId(uint64_t) const override { Unused(); }
    uint64_t GetAccountId(UserId) const override { Unused(); }
    bool HasUserWithAccountId(uint64_t) const override { Unused(); }
    bool InOneTeam(UserId, UserId) const override { Unused(); }
    bool TryGetUserByAccountId(uint64_t, UserId&) const override { Unused(); }
    UserId GetNextNeighbourPlayer(UserId, const std::function<bool(UserId)>&) const override { Unused(); }
    bool IsRealOnlinePlayer(UserId) const override { Unused(); }
    bool IsOnline(UserId) const override { Unused(); }
    const GameCore::SessionModes::GameModeInfo& GameModeInfo() const override { Unused(); }
    Net::Interfaces::INetworkEventChannel<>& NetworkChannelRaw() const override { Unused(); }
    Net::Interfaces::IColorSlotManager& ColorSlotManager() const override { Unused(); }
    GameCore::SessionModes::Lobby::Interfaces::ILobbyManager& LobbyManager() const override { Unused(); }
    Net::NetworkTime::INetworkTimeManager& NetworkTimeManager() const override { Unused(); }
    GameCore::UserInterfaceFramework::Managers::IUiManager& UIManager() const override { Unused(); }
    bool IsInitializing() const override { Unused(); }
    Net::Sessions::Interfaces::INetworkIdAllocator& IdAllocator() const override { Unused(); }
    Net::Sessions::Interfaces::IBotCalculationProvider& BotCalculationProvider() const override { Unused(); }
    void Initialize(const std::string&) override { Unused(); }
    void LoadGame(int) override { Unused(); }
    bool IsMasterClient() const override { Unused(); }
    bool IsVisible() const override { Unused(); }
    bool TryChangeVisible(bool) override { Unused(); }

    UserId Local;
    Net::Interfaces::ICommonEventChannel& Channel;
    Bots& TheBots;
};

// Everybody but an inspector wears one avatar: health 100 (+2 a second), shields 50, respawn 10 s, halved by the ship.
struct Equipment : GameCore::DataContexts::SessionEquipment::ISessionEquipmentContext {
    Equipment() {
        using namespace ::Common::Items;
        using namespace ::Common::Items::Common;
        // Every progression below is this one with the value 1, so the items have a level and the
        // base numbers of the balance values stay easy to follow in a test.
        const ProgressionProperty one("", 1, {}, {}, 0, 0);
        // The item keeps a pointer to the Avatar member of this object, so Equipment must stay
        // where it is: a copy's items would still point into the original.
        const AvatarCommonItem avatar("avatar", 1, &Avatar, ItemCategoryType::Avatar, 0, {}, {},
                                      std::make_shared<Balance::AvatarBalanceValue>(4, 100, 2, 50, 0, 0, 0, 10),
                                      {one, one, one, one, one, one, one, one});
        // The ship's value 2 is what halves the wait, so an avatar comes back 10 / 2 = 5 seconds
        // after its death.
        const ShipCommonItem ship("ship", 1, nullptr, ItemCategoryType::Ship, 0, {}, {},
                                  std::make_shared<Balance::ShipBalanceValue>(2), {one});
        // The slots used are 3 for the avatar and 4 for the ship, and each user item is given its
        // own slot number as well. The local records are copied to the heap, so they outlive the
        // constructor.
        Items[3] = std::make_shared<User::AvatarUserItem>(1, 3, std::make_shared<AvatarCommonItem>(avatar));
        Items[4] = std::make_shared<User::ShipUserItem>(1, 4, std::make_shared<ShipCommonItem>(ship));
    }

    const GameCore::DataContexts::Items::UserItems::EquipmentSlots* FindEquipment(UserId userId) const override {
        // Bots and players share one set, so changing Items changes it for everybody at this
        // client. The null for an inspector stands for a user without equipment, and the pointer
        // is good only as long as this object lives.
        return userId.Tag == UserTag::Inspector ? nullptr : &Items;
    }

    // FindEquipment has its answer from the start, so a request for equipment would mean that a
    // service failed to look there first.
    void EquipmentRequest(const std::vector<UserId>&) override { Unused(); }

    GameCore::InventorySystem::Data::AvatarInfo Avatar;
    GameCore::DataContexts::Items::UserItems::EquipmentSlots Items;
};

struct Bags : GameCore::InventorySystem::IInventoryManager<GameEntity> {
    void AddBag(uint16_t bagId, const std::vector<ItemId>& slots) override {
        // Flattens the bags into pairs of bag and item, in the order of the calls: bag 7 with
        // items 1 and 2 adds (7, 1) and (7, 2). A bag without slots leaves no trace here.
        for (const ItemId slot : slots) Slots.emplace_back(bagId, slot.Raw());
    }

    // Reports success for any entity and keeps nothing, so a test cannot learn from this class
    // which entities were linked.
    bool TryLinkBag(GameEntity&) override { return true; }

    bool HasBag(uint16_t) const override { Unused(); }
    void RemoveBag(uint16_t) override { Unused(); }
    bool TryGetBag(uint16_t, std::shared_ptr<GameCore::InventorySystem::ItemBag>&) const override { Unused(); }
    bool TryUnlinkBag(GameEntity&) override { Unused(); }
    bool RequestItem(GameEntity&, uint8_t, ItemId, uint16_t) override { Unused(); }
    bool RemoveItem(GameEntity&, uint8_t, uint16_t) override { Unused(); }
    bool MoveItem(GameEntity&, uint8_t, uint8_t, uint16_t) override { Unused(); }
    bool MoveItem(GameEntity&, uint8_t, GameEntity&, uint8_t, uint16_t) override { Unused(); }

    std::vector<std::pair<int, int>> Slots;
};

struct SpawnPoint : GameCore::SpawnManagement::ISpawnManager {
    using Flags = GameCore::SpawnManagement::SpawnPointFlags;
    using Info = GameCore::SpawnManagement::SpawnPointInfo;

    // The user is not looked at, so everybody is sent to the same point and a test can compare
    // positions with fixed numbers.
    Info GetSpawnPointForPlayer(UserId) const override { return {Flags::Player, {10, 1, 20}, 90}; }

    void SetSpawnConstraints(GameCore::SpawnManagement::SpawnConstraint) override { Unused(); }
    int GetSpawnPointsCount(Flags) const override { Unused(); }
    Info GetSpawnPointById(int) const override { Unused(); }
    Info GetSpawnPointByOffset(int, Flags) const override { Unused(); }
    Info GetRandomSpawnPoint(Flags) const override { Unused(); }
    void ClearSpawnPoint(int) override { Unused(); }
    void LoadSpawnPreset(const GameCore::SpawnManagement::ISpawnPointsPreset&, bool) override { Unused(); }
    void UnsubscribeSpawnPreset() override { Unused(); }
    void ReplaceSpawnPoint(int, Engine::Vector3, float, Flags) override { Unused(); }
};

struct Deaths : GameCore::Entities::LifeCircle::IEntityDeathRegistry<GameEntity> {
    // Announces the death within the call itself, with the owner taken from the entity, and leaves
    // the last two fields of the event empty. No list of the dead is kept, so a second call raises
    // the event again.
    void RegisterEntityDeath(GameEntity& entity) override { EntityDeath({entity, entity.owner().Id, {}, {}}); }
};

struct ServerTime : Net::NetworkTime::IRemoteTime {
    // Clients in one process read the same clock, so their server times agree without any
    // exchange, and slowing the game's time scale does not affect them.
    double GetTime() const override { return Engine::Time::UnscaledNow(); }
};

// Actor N, whose network ids start at N * 4096 + 1. It also writes down the payloads that reach it.
class Client : public Online::IEventCallback {
public:
    // The room client dials through the embedded service, which is how several clients can meet
    // inside one test process. The id is fixed here from the actor number, before the room is
    // joined.
    Client(int actor, Server::EmbeddedRoomService& service, const Server::RoomTokens& tokens)
        : User(UserTag::Player, actor), Room({"app", {{"here", "eu", ""}}}, service.MakeDialer()), _ids(actor) {
        // Has to come first, since the calls below already resolve services from the container.
        Install();
        using enum EventCode;
        // Puts the entity events into one group and switches it on before the room is joined, so
        // no such event can arrive while the group is still inactive.
        Channel().SetGroup(
            ::Common::Network::EventGroupCode::InGame,
            {FactoryConstruct, FactoryDestruct, TransferOwnership, RequestOwnership, ChannelMessage, Shooting});
        Channel().SetActive(::Common::Network::EventGroupCode::InGame, true);
        // Follows the bindings and comes before the connection, so the services are running when
        // the first room event arrives.
        _services.Start();
        // A match would have its game timer already, so one is made by hand, starting from 0.
        Get<Net::NetworkTime::INetworkTimeManager>().CreateNetworkTimer(::Common::GameConst::GameTimerTag, 0);

        const std::string name = Engine::Format("A{0}", actor);
        // Registered before the connection is made, so Payloads misses nothing that the room sends
        // from the join on.
        Room.AddCallbackTarget(*this);
        // Ties the room client to the engine loop. From here on a test moves the network forward
        // simply by running the loop.
        Room.PumpEveryFrame();
        // The token is issued for the same name and app that the client signs in with. The LL
        // suffix makes the product 64 bits wide: 2147483647 * 4 is 8589934588, which would
        // overflow an int.
        Room.SetAuthValues({{"username", name}, {"token", tokens.Issue(name, "app", INT32_MAX * 4LL)}});
        Room.ConnectToBestRegion();
        // Connecting takes many frames and reports no result here. A second of loop time is
        // allowed for it and another for the join, and a failure of either shows only in the final
        // check.
        Engine::Loop::RunFor(1);
        // Actor 1 makes the room that the others enter, so it has to be built before them.
        actor == 1 ? Room.CreateRoom("r", {}) : Room.JoinRoom("r");
        Engine::Loop::RunFor(1);
        // A constructor cannot use the fatal ASSERT macros, which return from the function. A
        // client that did not get in therefore carries on, and the test is marked as failed.
        EXPECT_TRUE(Room.InRoom());
    }

    template <class T>
    T& Get() {
        return _services.Resolve<T>();
    }

    GameContext& Game() { return Get<GameContext>(); }
    IEntityFactory<GameEntity>& Factory() { return Get<IEntityFactory<GameEntity>>(); }
    IEntityRegistry<GameEntity>& Registry() { return Get<IEntityRegistry<GameEntity>>(); }
    Net::Interfaces::ICommonEventChannel& Channel() { return Get<Net::Interfaces::ICommonEventChannel>(); }
    // The user may be somebody other than the local player, such as a bot or the peer, whose
    // entities are then seen from this client's side.
    Management::IEntitiesUserContext<GameEntity>& EntitiesOf(UserId user) {
        return Get<Management::IUserEntitiesManager<GameEntity>>().GetUserContext(user);
    }

    // The result is dereferenced unchecked, so creation has to succeed. For this it draws on the
    // doubles of the equipment, the bags and the spawn point.
    GameEntity& Spawn() { return *EntitiesOf(User).CreateEntityBySpawnManager("Avatar"); }

    // Makes an entity without going through equipment or spawn points and returns the id that
    // CreateBlank filled in. Publish takes no id, and other clients learn of the entity only when
    // the loop has run.
    uint16_t Publish(OwnershipType ownershipType) {
        uint16_t id = 0;
        Factory().CreateBlank(User, ownershipType, id);
        Factory().Publish();
        return id;
    }

    // Returns a snapshot, so ids taken before a change can be compared with those taken after it.
    std::vector<uint16_t> IdsOf(UserId user) {
        std::vector<uint16_t> ids;
        Registry().GetIdsByPlayer(user, ids);
        return ids;
    }

    UserId User;
    Online::RoomClient Room;
    // One entry for each event received, in order of arrival, including those without a payload.
    std::vector<Bytes> Payloads;

private:
    void OnEvent(const Online::RoomEvent& event) override {
        // The content is expected to be a table; for an event with other content std::get would
        // throw.
        const auto* payload = std::get<const Online::EventTable*>(event.Content)->Find(Online::EventTable::PayloadKey);
        // An event without a payload is recorded as empty bytes rather than skipped, so the number
        // of entries still equals the number of events.
        const auto bytes = payload ? std::get<MessagePack::Bytes>(*payload) : MessagePack::Bytes();
        // Copies the bytes, so the record does not depend on how long the event lives.
        Payloads.emplace_back(bytes.begin(), bytes.end());
    }

    // Wires the real entity services to the doubles. The doubles are bound under the interfaces
    // that the services ask for, so the services cannot tell them from the real ones; replacing a
    // double by the real class means changing its binding here.
    void Install() {
        using namespace GameCore::Entities;
        using namespace GameLayer::GameEntities;
        using namespace GameLayer::Network::Factories;
        Di::Container& c = _services;
        // This is the object behind the reference that Session keeps, so there is a single local
        // id for the whole client.
        c.BindInstance(User);
        c.BindInstance(Room);
        c.BindInstance(_ids).As<Net::Sessions::Interfaces::INetworkIdAllocator>();
        c.Bind<Bots>();
        c.Bind<Session>().As<Net::Sessions::Interfaces::ISessionController>();
        c.Bind<Equipment>().As<GameCore::DataContexts::SessionEquipment::ISessionEquipmentContext>();
        c.Bind<Bags>().As<GameCore::InventorySystem::IInventoryManager<GameEntity>>();
        c.Bind<SpawnPoint>().As<GameCore::SpawnManagement::ISpawnManager>();
        c.Bind<Deaths>().As<LifeCircle::IEntityDeathRegistry<GameEntity>>();
        c.Bind<ServerTime>().As<Net::NetworkTime::IRemoteTime>();

        c.Install<GameCore::Utilities::UtilitiesInstaller>();
        c.Bind<Net::RelayIntegration::RelayEventChannel>()
            .As<Net::Interfaces::INetworkEventChannel<>, Di::IInitializable, Di::IDisposable>();
        c.Bind<Net::Implementation::CommonEventChannel>().As<Net::Interfaces::ICommonEventChannel>();
        c.Bind<Net::Implementation::Channels::EntityChannelProvider>().As<Net::Channels::IEntityChannelProvider>();
        c.Bind<Net::Implementation::TimeManagement::NetworkTimeManager>().As<Net::NetworkTime::INetworkTimeManager>();

        c.Bind<GameContext>();
        c.Bind<::Entities::Synchronizers::StaticNetStateCache>().As<Network::IStateCache>();
        // Bound as an open template, so that a snapshot manager exists for whatever state type a
        // service asks for, a single one per type.
        c.BindGeneric<Network::Snapshots::SnapshotManager>(Di::Lifetime::Single);
        // None of the client's helpers asks for the network factory or the network registry by
        // these interfaces. Creating both at once keeps them from depending on somebody else to
        // resolve them before events arrive.
        c.Bind<NetworkFactory>().As<INetworkFactory>().AtOnce();
        c.Bind<NetworkRegistry>().As<INetworkRegistry>().AtOnce();
        c.Bind<GameEntityFactory>().As<IFactoryController, IEntityFactory<GameEntity>>();
        // One registry serves both interfaces: what the factory side enters through the controller
        // is what the tests look up through the other.
        c.Bind<GameEntitiesRegistry>().As<IEntityRegistry<GameEntity>, IEntityFactoryRegistryController>();
        c.Bind<HealthManagement::HealthManager>();
        c.Bind<ShieldsManagement::ShieldsManager>();
        c.Bind<Shooting::ShootingManager>().As<Shooting::IShootingManager>();
        c.Bind<Avatars::GameEntityController>().As<Management::IEntityController<GameEntity>>();
        c.Bind<Avatars::AvatarCreator>().As<Management::IEntityCreator<GameEntity>>();
        c.Install<Management::EntitiesManagementInstaller<GameEntity>>();
    }

    // Declared before the container and so destroyed after it, like User and Room: the services
    // that refer to them are gone by then. Moving the container further up would turn that round.
    Net::RelayIntegration::NetworkIdAllocator _ids;
    Di::Container _services;
};

// Each test starts with two clients in one room, ann as actor 1 and bob as actor 2. Members are
// built from top to bottom, and ann and bob are made by Join, so the tokens, the service and the
// list have to stand above them. In the opposite direction the clients go before the service they
// are connected to.
struct EntityRoom : testing::Test {
    // The number is taken before the client is added, so an empty list gives actor 1. A further
    // call in a test adds actor 3.
    Client& Join() { return clients.emplace_back(static_cast<int>(clients.size()) + 1, service, tokens); }
    // A quarter of a second of loop time for messages to travel through the service to the other
    // clients. The loop is shared, so this moves all of them at once.
    static void Deliver() { Engine::Loop::RunFor(0.25f); }

    Server::RoomTokens tokens = Server::RoomTokens::WithRandomKey();
    Server::EmbeddedRoomService service{tokens};
    // A list keeps its elements in place when it grows. The references ann and bob, and the
    // clients registered as callback targets, depend on that.
    std::list<Client> clients;
    Client& ann = Join();
    Client& bob = Join();
    // Comes last, so it is created when both clients are already in the room and is gone before
    // they are taken down.
    Testing::LogCapture log;
};

}
