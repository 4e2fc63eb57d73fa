// On a character: the equipment manager's own record of what is equipped where. Reached by its index alone.
#pragma once

#include <cstdint>
#include <memory>

#include "game/collections/custom_dictionary.h"
#include "game/ecs/model/game/game_entity.h"
#include "game/gameplay/combat/equipment/equipment_info.h"

namespace Rx {
template <class T>
class Subject;
}

namespace Entities::Components::Common::Equipment {

struct EquipmentInternalDataComponent final : Ecs::IComponent {
    using Info = GameCore::EquipmentSystem::EquipmentInfo<GameEntity, std::uint8_t>;
    using Change = GameCore::EquipmentSystem::EquipmentChangedData<GameEntity, std::uint8_t>;

    // By equipment slot. A slot is equipped exactly when it has an entry.
    Utility::Collections::CustomDictionary<std::uint8_t, Info> EquipmentData;

    // From bag slot to equipment slot.
    Utility::Collections::CustomDictionary<std::uint8_t, std::uint8_t> MapSlotToEquipment;
    std::shared_ptr<Rx::Subject<Change>> EquipmentChanged;
};

}  // namespace Entities::Components::Common::Equipment
