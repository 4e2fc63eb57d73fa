/*
 * Turns a newly constructed network entity into a playable one and undoes that on destruction.
 * OnPostConstruct attaches the channel and, for a character, runs FillCharacter, which derives
 * body, health, shields, respawn time and speed from the owner's avatar item. The shooting queue
 * is registered under the network id, so destruction has to unregister it under that same id. The
 * destroy event carries one boolean, handled by a matching pair of methods.
 */
#include "game/ecs/entities/factory/game_entity_factory.h"

#include "game/data/session_equipment/i_session_equipment_context.h"
#include "game/ecs/entities/replication/interpolator.h"
#include "game/ecs/entities/users/death_data.h"
#include "game/gameplay/combat/inventory/i_inventory_manager.h"
#include "game/gameplay/combat/items/infos/item_info.h"
#include "game/gameplay/combat/items/records/i_items.h"

namespace GameLayer::Network::Factories {

using ::Common::Items::IAvatarItem;
using GameCore::DataContexts::Items::ItemCategoryType;
using GameCore::Logging::DebugLog;
using GameCore::Logging::LogCtg;

namespace {

namespace Values = Utility::Structures::DynamicValues;

constexpr float EyeHeightShare = 0.8f;

// Gives a value that starts full, with its amount and its upper cap both set to the capacity: a
// capacity of 150 yields 150 out of 150.
std::shared_ptr<Values::DynamicValue> FullValue(float capacity) {
    using namespace Values::Strategies;
    auto value = std::make_shared<Values::DynamicValue>();
    value->ModifyValue(0, Combination(SetValue(capacity), SetUpperCap(capacity)));
    return value;
}

void AddRegen(GameCore::Entities::DynamicValues::DynamicValueManagerBase<GameEntity>& manager, GameEntity& entity,
              float perSecond, std::string_view warning) {
    // A rate of zero or less is skipped silently, so the message appears only when the manager
    // refuses a positive rate. The text takes the rate as {0} and the creation index as {1}.
    if (perSecond > 0 && !manager.TryApplyStrategy(entity, 0, Values::Strategies::AddDelta(perSecond))) {
        DebugLog::WarningFormat(LogCtg::Entities, warning, perSecond, entity.CreationIndex());
    }
}

void AddBody(GameEntity& entity, const GameCore::InventorySystem::Data::AvatarInfo& info) {
    entity.AddBodyRadius(info.BodyRadius());
    entity.AddBodyHeight(info.BodyHeight());
    // The eyes sit at a share of the body height: a body 2 high gets an offset of 1.6.
    entity.AddVisionPointYOffset(EyeHeightShare * info.BodyHeight());
    entity.AddViewKey(info.ViewKey());
    entity.AddHitViewKey(info.HitViewKey());
}

}

GameEntityFactory::GameEntityFactory(IEntityRegistry& registry, GameContext& entityContext,
                                     SnapshotManager& snapshotManager, IEntityChannelProvider& channelProvider,
                                     GameCore::DataContexts::SessionEquipment::ISessionEquipmentContext& equipmentCtx,
                                     GameCore::InventorySystem::IInventoryManager<GameEntity>& inventoryManager,
                                     GameEntities::ShieldsManagement::ShieldsManager& shieldsManager,
                                     GameEntities::HealthManagement::HealthManager& healthManager,
                                     GameCore::Entities::Shooting::IShootingManager& shootingManager)
    : EntityFactoryBase(Id, registry, entityContext, snapshotManager, GameComponentsLookup::SnapshotData,
                        channelProvider),
      _equipmentCtx(equipmentCtx),
      _inventoryManager(inventoryManager),
      _shieldsManager(shieldsManager),
      _healthManager(healthManager),
      _shootingManager(shootingManager) {}

void GameEntityFactory::OnPostConstruct(GameEntity& entity, uint16_t networkId,
                                        std::shared_ptr<IEntityChannel> entityChannel) {
    auto& netChannel =
        entity.CreateComponent<::Entities::Components::Common::Network::NetChannelComponent>(NetChannelIdx);
    // The channel is set before AddComponent, so whatever reacts to the added component finds it
    // filled.
    netChannel.Channel = std::move(entityChannel);
    entity.AddComponent(NetChannelIdx, netChannel);
    if (entity.isCharacter()) FillCharacter(entity, networkId);
}

void GameEntityFactory::OnPostDestruct(GameEntity& entity, uint16_t networkId) {
    // A destroyed entity no longer says whether it was a character.
    if (!entity.IsEnabled()) {
        // This runs for any kind of entity, so the result is ignored: a non-character had nothing
        // registered here.
        _shootingManager.Unregister(networkId);
        return;
    }
    if (entity.HasComponent(NetChannelIdx)) entity.RemoveComponent(NetChannelIdx);
    if (!entity.isCharacter()) return;
    if (!_shootingManager.Unregister(networkId))
        DebugLog::Error(LogCtg::Entities, "Can`t unregister shooting entity: " + entity.FullName());
    // FillCharacter may have stopped before the queue was added, hence the check.
    if (entity.hasShootingQueue()) entity.RemoveShootingQueue();
}

void GameEntityFactory::WriteDestroyData(GameEntity& entity, MessagePack::Writer& writer) {
    writer.Write(entity.isDestroy());
}

void GameEntityFactory::ReadDestroyData(GameEntity& entity, MessagePack::Reader& reader) {
    // The flag is read even for a disabled entity, so the reader moves past it either way.
    const bool isDestroy = reader.ReadBoolean();
    if (entity.IsEnabled()) entity.SetIsDestroy(isDestroy);
}

void GameEntityFactory::FillCharacter(GameEntity& entity, uint16_t networkId) {
    const GameCore::Network::UserId owner = entity.owner().Id;
    std::shared_ptr<IAvatarItem> avatar;
    if (!_equipmentCtx.TryGetFirstItem(owner, static_cast<uint8_t>(ItemCategoryType::Avatar), avatar)) {
        // Without an avatar item the character keeps its channel but gets no body, health, speed,
        // shooting queue or interpolator.
        DebugLog::WarningFormat(LogCtg::Entities, "Can not get avatar data for user ({0})", owner);
        return;
    }
    entity.AddAvatarItemInfo(avatar);
    AddBody(entity, *avatar->Info());
    AddHealthAndShields(entity, *avatar);
    entity.AddDamageRecorder(
        std::make_shared<Utility::Flow::Schedulers::TimeDeque<GameCore::Entities::LifeCircle::UserDamage>>());
    entity.AddRespawnTime(RespawnTimeOf(owner, *avatar));
    entity.AddSpeed(avatar->Speed());
    _inventoryManager.TryLinkBag(entity);
    // Register hands back the queue for this id, and OnPostDestruct ends the registration.
    entity.AddShootingQueue(_shootingManager.Register(networkId));
    entity.AddInterpolator(std::make_shared<Interpolator>());
}

void GameEntityFactory::AddHealthAndShields(GameEntity& entity, const IAvatarItem& avatar) {
    entity.AddDynamicHealthValue(FullValue(avatar.Health()));
    AddRegen(_healthManager, entity, avatar.HealthRegen(), "Cant add HPS regen ({0}) for entity {1}");
    entity.AddDynamicShieldValue(FullValue(avatar.ShieldCapacity()));
    AddRegen(_shieldsManager, entity, avatar.ShieldsRegen(), "Cant add SPS regen ({0}) for entity {1}");
}

// A ship scales the avatar's respawn time by the inverse of its respawn speed: a time of 10 with a
// speed of 0.5 becomes 10 * (1 / 0.5) = 20. An owner with no ship gets the avatar's time
// unchanged.
float GameEntityFactory::RespawnTimeOf(GameCore::Network::UserId owner, const IAvatarItem& avatar) const {
    std::shared_ptr<::Common::Items::IShipItem> ship;
    if (!_equipmentCtx.TryGetFirstItem(owner, static_cast<uint8_t>(ItemCategoryType::Ship), ship))
        return avatar.RespawnTime();
    return avatar.RespawnTime() * (1 / ship->RespawnSpeed());
}

}
