#pragma once

#include "game/ecs/entities/views/factory/i_entity_view_factory.h"
#include "game/ecs/model/systems/reactive_observe_system.h"
#include "game/ecs/systems/system_bases.h"

// From a player's loadout to the weapon in the character's hands: the loadout fills the bag, the equipment manager
// makes weapon entities of it, the one in use gets a view, and that view goes into the hands.
namespace GameCore::DataContexts::Items {
enum class ItemCategoryType : uint8_t;
}

namespace Entities::EntitySystems::Equipment {

// Fills the bag of a character that this client manages.
class EquipManagerCreationSystem final : public GameReactiveSystem {
public:
    EquipManagerCreationSystem(GameContext& context, IInventoryManager<GameEntity>& inventoryManager,
                               ISessionEquipmentProvider& equipmentDataProvider);

private:
    void Process(GameEntity& character) override;
    // False when the owner has no such weapon.
    bool RequestWeapon(GameEntity& character, GameCore::DataContexts::Items::ItemCategoryType category);

    IInventoryManager<GameEntity>& _inventoryManager;
    ISessionEquipmentProvider& _equipmentDataProvider;
};

class WeaponViewPreloadSystem final : public GameReactiveSystem {
public:
    WeaponViewPreloadSystem(GameContext& context, IEntityViewFactory& viewFactory);

private:
    void Process(GameEntity& entity) override;
    void Failed(const std::string& key, GameCore::Entities::Views::FailedReason failedReason);

    IEntityViewFactory& _viewFactory;
};

// A weapon has a view key exactly while it is in use.
class WeaponVisibilityManageSystem final : public GameReactiveSystem {
public:
    explicit WeaponVisibilityManageSystem(GameContext& context);

private:
    void Process(GameEntity& weapon) override;
};

// Links a character to its weapon in use.
class UsedWeaponObserveSystem : public Utility::ECS_Ecsara::ReactiveObserveSystem<GameEntity> {
protected:
    UsedWeaponObserveSystem(GameContext& context, Ecs::Matcher<GameEntity> holders,
                            IEquipmentManager<GameEntity>& equipmentManager)
        : ReactiveObserveSystem(context), _holders(holders), _equipmentManager(equipmentManager) {}

private:
    Ecs::CollectorPtr<GameEntity> GetObserverTrigger(Ecs::Context<GameEntity>& context) final;
    Ecs::CollectorPtr<GameEntity> GetObservableTrigger(Ecs::Context<GameEntity>& context) final;
    bool MakeObservable(GameEntity& character, GameEntity*& weapon) final;

    Ecs::Matcher<GameEntity> _holders;
    IEquipmentManager<GameEntity>& _equipmentManager;
};

// Puts the weapon's view into the hands, once both views are there.
class AvatarWeaponViewMakeObserveSystem final : public UsedWeaponObserveSystem {
public:
    AvatarWeaponViewMakeObserveSystem(GameContext& context, IEquipmentManager<GameEntity>& equipmentManager);

private:
    void Execute(GameEntity& weapon, const Observers& characters) override;
    void OnMakeObserve(GameEntity& character, GameEntity& weapon) override { EquipWeaponView(character, weapon); }
    static void EquipWeaponView(GameEntity& character, const GameEntity& weapon);
};

// Takes it out again. It runs before the view management, which is about to return that view.
class AvatarWeaponViewBrakeObserveSystem final : public UsedWeaponObserveSystem {
public:
    AvatarWeaponViewBrakeObserveSystem(GameContext& context, IEquipmentManager<GameEntity>& equipmentManager);

private:
    void Execute(GameEntity&, const Observers&) override {}
    void OnBreakObserve(GameEntity& character, GameEntity& weapon) override;
};

class BagUnregisterSystem final : public GameReactiveSystem {
public:
    BagUnregisterSystem(GameContext& context, IInventoryManager<GameEntity>& inventoryManager);

private:
    void Process(GameEntity& entity) override;

    IInventoryManager<GameEntity>& _inventoryManager;
};

}

namespace Entities::EntitySystems::Characters {

// A weapon that is heavier than the avatar can carry slows it down.
class AvatarEquipmentChangeSpeedSystem final : public GameReactiveSystem {
public:
    AvatarEquipmentChangeSpeedSystem(GameContext& context, IEquipmentManager<GameEntity>& equipmentManager);

private:
    static constexpr float SpeedBase = 0.5f;
    static constexpr float DecreaseDistance = 8;  // The excess weight that halves the speed.
    static constexpr float DistanceCoef = 1 / DecreaseDistance;

    void Process(GameEntity& character) override;

    IEquipmentManager<GameEntity>& _equipmentManager;
};

// Disarms a character that is dead, frozen or destroyed. Every client does so for itself.
class AvatarRemoveUsedItemSystem final : public GameReactiveSystem {
public:
    AvatarRemoveUsedItemSystem(GameContext& context, IEquipmentManager<GameEntity>& equipmentManager);

private:
    void Process(GameEntity& character) override { _equipmentManager.RemoveUsedItemLocally(character); }

    IEquipmentManager<GameEntity>& _equipmentManager;
};

class AvatarOnDestroyRemoveEquipmentSystem final : public GameReactiveSystem {
public:
    AvatarOnDestroyRemoveEquipmentSystem(GameContext& context, IEquipmentManager<GameEntity>& equipmentManager);

private:
    void Process(GameEntity& character) override { _equipmentManager.RemoveEquipment(character); }

    IEquipmentManager<GameEntity>& _equipmentManager;
};

}
