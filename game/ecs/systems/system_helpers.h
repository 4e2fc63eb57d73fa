#pragma once

#include "game/core/logging/debug_log.h"
#include "game/ecs/entities/views/factory/i_entity_view_factory.h"
#include "game/ecs/entities/views/i_view.h"
#include "game/ecs/systems/system_bases.h"
#include "game/network/core/network_time.h"

// Small questions that the bodies of many systems ask.
namespace Entities::EntitySystems {

using Engine::Vector3;
using GameCore::Logging::DebugLog;
using GameCore::Logging::LogCtg;

inline float GameTime(const INetworkTimeManager& timeManager) { return timeManager.GetTime(::Common::GameTimer::Game); }

inline Vector3 LookDirection(const GameEntity& entity) { return entity.lookRotation().Value * Engine::Axis::Forward; }

// Asks for a component of each entity before a pass reads them one by one: a frame finds them cold, and the misses then
// overlap instead of waiting one after another. An entity without the kind is passed by.
inline void PrefetchComponents(const GameEntities& entities, int kind) {
    for (const GameEntity* entity : entities) {
        if (entity->HasComponent(kind)) __builtin_prefetch(&entity->GetComponent(kind));
    }
}

// Empty when the entity has no view, or its view has no such component.
template <class T>
Engine::Ref<T> ViewComponent(const GameEntity& entity) {
    Engine::Ref<T> component;
    if (entity.hasEntityView()) {
        if (const auto& view = entity.entityView().Value) view->TryGetComponent(component);
    }
    return component;
}

// The weapon in the character's hands; null when there is none.
inline GameEntity* UsedWeapon(IEquipmentManager<GameEntity>& equipmentManager, GameEntity& character) {
    if (!character.hasUsedWeaponEquipment()) return nullptr;
    GameCore::EquipmentSystem::EquipmentInfo<GameEntity, uint8_t> equipment;
    const uint8_t slot = character.usedWeaponEquipment().EquipmentSlot;
    return equipmentManager.TryGetEquipmentEntity(character, slot, equipment) ? equipment.EquipmentEntity() : nullptr;
}

}
