/*
 * Builds the shared table of synchronizers that write a GameEntity's replicated components to
 * MessagePack and read them back. Each alias binds a component type to its lookup index, a cache
 * tag with a reliability flag, and the fields to carry, and one template turns that list into
 * matching write and read code. The table is assembled on the first request, in the order the
 * aliases are listed, and later requests get the same object.
 */
#include "game/ecs/entities/replication/static_net_state_cache.h"

#include "game/ecs/model/game/game_entity.h"
#include "platform/base/msgpack/vectors.h"

namespace Entities::Synchronizers {
namespace {

using namespace Components::Avatars;
using namespace Components::Common::Equipment;
using namespace Components::Common::GameMaps;
using namespace Components::Common::WorldTransforms::Remote;
using namespace GameCore::Entities::Network;
using Lookup = GameComponentsLookup;

// Given to the template by reference, so each instance must have static storage, as the
// namespace-scope constants below do.
struct Travel {
    const char* CacheTag;
    bool Reliable;
};

constexpr Travel WithInventory{"Inventory", true};
constexpr Travel WithTransform{"Transform", false};
constexpr Travel Reliably{"", true};

// The payload is the fields in the order given, each as one MessagePack value.
template <class TComponent, int Index, const Travel& How, auto... Fields>
class FieldSynchronizer final : public StateSyncBase<GameEntity, TComponent> {
public:
    FieldSynchronizer() : StateSyncBase<GameEntity, TComponent>(How.CacheTag, How.Reliable, Index) {}

private:
    // With no fields, as for CharacterComponent, the pack expands to nothing and `c` goes unused:
    // the payload is empty and the component's presence is the whole message.
    void Serialize([[maybe_unused]] const TComponent& c, MessagePack::Writer& writer) const override {
        writer.WriteAll(c.*Fields...);
    }

    // The fold over the comma runs left to right, so values are read in the order they were
    // written: for NetworkVelocityComponent, ZipDir and then SqrMagnitude. Each is read as the
    // field's own type, so changing that type, or the order in an alias, changes the payload.
    void Deserialize([[maybe_unused]] TComponent& c, [[maybe_unused]] MessagePack::Reader& reader) const override {
        ((c.*Fields = reader.Read<std::remove_reference_t<decltype(c.*Fields)>>()), ...);
    }
};

using PrimaryWeaponEquipmentGameSynchronizer =
    FieldSynchronizer<PrimaryWeaponEquipmentComponent, Lookup::PrimaryWeaponEquipment, WithInventory,
                      &PrimaryWeaponEquipmentComponent::UsedSlot>;
using SecondWeaponEquipmentGameSynchronizer =
    FieldSynchronizer<SecondWeaponEquipmentComponent, Lookup::SecondWeaponEquipment, WithInventory,
                      &SecondWeaponEquipmentComponent::UsedSlot>;
using NetworkPositionGameSynchronizer = FieldSynchronizer<NetworkPositionComponent, Lookup::NetworkPosition,
                                                          WithTransform, &NetworkPositionComponent::Position>;
using NetworkVelocityGameSynchronizer =
    FieldSynchronizer<NetworkVelocityComponent, Lookup::NetworkVelocity, WithTransform,
                      &NetworkVelocityComponent::ZipDir, &NetworkVelocityComponent::SqrMagnitude>;
using NetworkTransformTimeGameSynchronizer =
    FieldSynchronizer<NetworkTransformTimeComponent, Lookup::NetworkTransformTime, WithTransform,
                      &NetworkTransformTimeComponent::Time>;
using NetworkLookDirectionGameSynchronizer =
    FieldSynchronizer<NetworkLookDirectionComponent, Lookup::NetworkLookDirection, WithTransform,
                      &NetworkLookDirectionComponent::Compressed>;
using SceneObjectIdGameSynchronizer =
    FieldSynchronizer<SceneObjectIdComponent, Lookup::SceneObjectId, Reliably, &SceneObjectIdComponent::Value>;
using CharacterPresetIdGameSynchronizer =
    FieldSynchronizer<CharacterPresetId, Lookup::CharacterPresetId, Reliably, &CharacterPresetId::CharacterId>;
using CharacterGameSynchronizer = FieldSynchronizer<CharacterComponent, Lookup::Character, Reliably>;

template <class... TSync>
StateTable<GameEntity> TableOf() {
    return {&StateSyncCache<GameEntity>::Get<TSync>()...};
}

}

const StateTable<GameEntity>& StaticNetStateCache::GameEntitiesNetStates() {
    // Position counts: NetworkPosition is entry 2, counting from 0, and a synchronizer put in
    // before it would make it entry 3 and shift the rest too.
    static const auto table =
        TableOf<PrimaryWeaponEquipmentGameSynchronizer, SecondWeaponEquipmentGameSynchronizer,
                NetworkPositionGameSynchronizer, NetworkVelocityGameSynchronizer, NetworkTransformTimeGameSynchronizer,
                NetworkLookDirectionGameSynchronizer, SceneObjectIdGameSynchronizer, CharacterPresetIdGameSynchronizer,
                CharacterGameSynchronizer>();
    return table;
}

// The result has lost its type, so the caller must cast it back to the StateTable of the same
// entity type it asked for. A type other than GameEntity gives null.
const void* StaticNetStateCache::FindTable(const std::type_info& entityType) const {
    return entityType == typeid(GameEntity) ? &GameEntitiesNetStates() : nullptr;
}

}
