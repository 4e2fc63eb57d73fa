// The authored description of an avatar: its body, and how it looks when hit and sounds when walking.
#pragma once

#include <vector>

#include "game/gameplay/combat/items/item_info.h"

namespace GameCore::InventorySystem::Data {

struct FootstepData {
    STORED_FIELDS(FootstepKey, Weight)

    std::string FootstepKey;
    float Weight = 0;
};

class AvatarInfo final : public InventoryItemInfo {
public:
    STORED_FIELDS_WITH(InventoryItemInfo, _bodyRadius, _bodyHeight, _inventorySlotCount, _hitViewKey, _footsteps)

    // In metres. They size the hit box and the navigation agent.
    float BodyRadius() const { return _bodyRadius; }
    float BodyHeight() const { return _bodyHeight; }
    uint16_t InventorySlotCount() const { return _inventorySlotCount; }
    const std::string& HitViewKey() const { return _hitViewKey; }
    const std::vector<FootstepData>& Footsteps() const { return _footsteps; }

private:
    float _bodyRadius = 0.5f;
    float _bodyHeight = 1.7f;
    uint16_t _inventorySlotCount = 7;
    std::string _hitViewKey;
    std::vector<FootstepData> _footsteps;
};

}
