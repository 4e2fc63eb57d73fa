// Every dictionary that the game keeps carries the whole of the dictionary, even what its owner never calls, so each
// is compiled here in full, with its own key, value and comparer; value equality compares a record field by field.
#include <gtest/gtest.h>

#include "game/collections/custom_dictionary.h"
#include "game/core/flow/task_scheduler.h"
#include "game/ecs/entities/registry/entity_registry_base.h"
#include "game/ecs/entities/shooting/i_shooting_manager.h"
#include "game/ecs/entities/users/death_data.h"
#include "game/ecs/entities/users/entities_user_context.h"
#include "game/ecs/model/input/input_context.h"
#include "game/ecs/model/systems/reactive_observe_system.h"
#include "game/gameplay/combat/inventory/item_bag.h"
#include "game/gameplay/modes/sessions/state_manager.h"
#include "game/gameplay/modes/statistics/game_statistics.h"
#include "game/network/core/entity_channel.h"
#include "game/network/core/event_handlers.h"
#include "game/network/core/network_time.h"
#include "game/presentation/recolor/recolor_manager.h"

namespace Utility::Collections {

using Flow::Schedulers::TimeKey;
using Flow::Schedulers::TimeKeyEqualityComparer;
using GameCore::Network::UserId;
using GameCore::Network::UserIdComparer;
using UserContext = GameCore::Entities::Management::EntitiesUserContext<GameEntity>;
using Registry = GameCore::Entities::Network::Factories::Registry::EntityRegistryBase<GameEntity>;
using UserStatistics = GameCore::CommonGameStatistics::StatisticsManager<UserId, Common::GameStatisticKey>;
using TeamStatistics = GameCore::CommonGameStatistics::StatisticsManager<int, Common::GameStatisticKey>;

// Keyed by references.
template class CustomDictionary<GameEntity*, UserContext::TimeRecord>;
// An explicit instantiation does nothing at run time: a member that does not fit its key or value
// type stops the build here. Member templates are not covered by it and need a call of their own.
template class CustomDictionary<GameEntity*, uint32_t>;
// A handle is a class and not a plain pointer, so here the default comparer must be able to hash
// and compare that class.
template class CustomDictionary<Ecs::Handle<GameEntity>, int>;
// The value is a vector, and comparing two values compares their handles one by one, so the
// handle's equality is needed on the value side as well.
template class CustomDictionary<Ecs::Handle<GameEntity>, std::vector<Ecs::Handle<GameEntity>>>;
template class CustomDictionary<InputEntity*, GameEntity*>;
// Two entities as values are equal only if they are the same object, because pointers compare by
// address.
template class CustomDictionary<GameEntity*, GameEntity*>;
template class CustomDictionary<GameEntity*, Ecs::EntityList<InputEntity>>;
template class CustomDictionary<GameEntity*, Ecs::EntityList<GameEntity>>;
template class CustomDictionary<GameEntity*, uint16_t>;

// Keyed by user ids.
template class CustomDictionary<
    UserId, std::vector<GameCore::Entities::Network::Factories::Registry::ProductWithId<GameEntity>>>;
// The comparer is part of the type. The dictionary above uses the default one for the same key, so
// neither of the two stands in for the other.
template class CustomDictionary<
    UserId, std::shared_ptr<GameCore::Entities::Management::IEntitiesUserContext<GameEntity>>, UserIdComparer>;
template class CustomDictionary<UserId, std::vector<UserId>, UserIdComparer>;
// Key and value have the same type here, so overloads that differ only in taking a key or a value
// would collide in this line.
template class CustomDictionary<UserId, UserId, UserIdComparer>;
template class CustomDictionary<UserId, GameCore::CommonGameStatistics::StatisticData, UserIdComparer>;

// Keyed by time keys.
template class CustomDictionary<TimeKey, GameCore::Entities::LifeCircle::UserDamage, TimeKeyEqualityComparer>;
// The comparer is named in each line of this group. Leaving it out would compile a different
// dictionary, with the default comparer, and leave the wanted one unchecked.
template class CustomDictionary<TimeKey, GameCore::Entities::Shooting::ShootingData, TimeKeyEqualityComparer>;
template class CustomDictionary<TimeKey, UserContext::DestroyRecord, TimeKeyEqualityComparer>;
template class CustomDictionary<TimeKey, UserContext::RespawnRecord, TimeKeyEqualityComparer>;
template class CustomDictionary<TimeKey, Flow::Schedulers::CallbackWithData<int>, TimeKeyEqualityComparer>;
// The value is a callback, so searching by value needs callbacks that can be compared.
template class CustomDictionary<TimeKey, Engine::Callback<>, TimeKeyEqualityComparer>;

// Keyed by integers and enumerations.
template class CustomDictionary<uint16_t, GameCore::Entities::Network::Factories::Registry::RegistryRecord>;
// Add a line for each new combination of key, value and comparer, and only one: the same explicit
// instantiation may stand only once in a program.
template class CustomDictionary<uint16_t, GameCore::Entities::Network::Factories::Registry::RemoveFlags>;
template class CustomDictionary<uint16_t, GameEntity*>;
// Shared pointers compare by the object they point to, so a search by value finds the very same
// bag and not one with equal contents.
template class CustomDictionary<uint16_t, std::shared_ptr<GameCore::InventorySystem::ItemBag>>;
template class CustomDictionary<uint16_t, std::shared_ptr<GameCore::Network::Channels::IEntityChannel>>;
template class CustomDictionary<uint16_t, std::shared_ptr<GameCore::Entities::Shooting::ShootingQueue>>;
// A key of one byte is a character type to C++, so code that prints or formats keys has to treat
// it as a number.
template class CustomDictionary<uint8_t, std::shared_ptr<GameCore::Network::Interfaces::IEventHandler>>;
template class CustomDictionary<uint32_t, GameCore::Network::NetworkTime::TimerPtr>;
template class CustomDictionary<uint32_t, UserContext::Buffer>;
template class CustomDictionary<uint32_t, Graphics::Recolor::ColoredGroupData>;
// An int key with a comparer of its own, which makes it a different type from a dictionary with
// plain int keys.
template class CustomDictionary<
    int, GameCore::CommonGameStatistics::StatisticData,
    GameCore::CommonGameStatistics::GameStatistics::Implementation::TeamIntEqualityComparer>;
template class CustomDictionary<Common::GameStatisticKey, UserStatistics::StatisticContainer>;
// StatisticContainer is nested in the manager template, so the container for teams is another type
// than the one for users above, although both lines read alike.
template class CustomDictionary<Common::GameStatisticKey, TeamStatistics::StatisticContainer>;
template class CustomDictionary<Common::GameState,
                                std::shared_ptr<GameCore::SessionModes::Implementation::Common::StateHolder<
                                    Common::GameState, Common::GameTrigger>>>;
// The same holder template as above with the lobby's enumerations, which gives a separate value
// type and a separate dictionary.
template class CustomDictionary<Common::LobbyState,
                                std::shared_ptr<GameCore::SessionModes::Implementation::Common::StateHolder<
                                    Common::LobbyState, Common::LobbyTrigger>>>;

namespace {

TEST(DictionaryInstances, ARecordValueIsFoundByEqualFields) {
    using GameCore::Entities::LifeCircle::UserDamage;
    CustomDictionary<TimeKey, UserDamage, TimeKeyEqualityComparer> damage;
    const UserDamage hit{{GameCore::Network::UserTag::Bot, 3}, 12.5f, 4};
    damage.Add(TimeKey(1, 4), hit);
    // A fresh copy is searched for, so a match can only come from equal fields and not from the
    // same address.
    EXPECT_TRUE(damage.ContainsValue(UserDamage(hit)));
    EXPECT_TRUE(damage.Values().Contains(hit));
    // Each change touches one field. The player keeps the number 3, so only the tag tells the
    // users apart, and 12.25 against 12.5 would look equal if damage were cut to whole numbers.
    const std::function<void(UserDamage&)> changes[] = {[](UserDamage& other) {
                                                            other.User = {GameCore::Network::UserTag::Player, 3};
                                                        },
                                                        [](UserDamage& other) { other.Damage = 12.25f; },
                                                        [](UserDamage& other) { other.Time = 5; }};
    for (const auto& change : changes) {
        // Starts from the unchanged record in each pass. With changes piling up, a field that the
        // comparison leaves out would stay hidden behind the first.
        UserDamage other = hit;
        change(other);
        EXPECT_FALSE(damage.ContainsValue(other));
    }

    CustomDictionary<uint32_t, Graphics::Recolor::ColoredGroupData> groups;
    Graphics::Recolor::ColoredGroupData group{.Id = 7};
    // The address of any object will do as an entry. It is inserted before Add, so the stored copy
    // holds it too and the first search has a filled set to compare.
    group.RentObjects.insert(&groups);
    groups.Add(7, group);
    EXPECT_TRUE(groups.ContainsValue(group));
    // Changes the local group only, as the dictionary holds its own copy. Even a default rectangle
    // must make the two unequal.
    group.LayerRects[2] = Engine::RectInt{};
    EXPECT_FALSE(groups.ContainsValue(group));
}

}
}
