// The one-byte identities that room events carry. The numbers, gaps included, are protocol.
#pragma once

#include <cstdint>

#include "platform/base/enum_names.h"

namespace Common::Network {

enum class EventCode : uint8_t {
    AvatarManager = 14,
    BotManager = 15,
    BotBalance = 16,
    RequestFreeSlot = 20,
    SlotChanged = 22,
    LobbyManager = 31,
    GameManager = 32,
    FactoryConstruct = 61,
    FactoryDestruct = 62,
    TransferOwnership = 71,
    RequestOwnership = 72,
    ChannelMessage = 88,
    DamageManagement = 100,
    Shooting = 101,
    CheckObjective = 110,
    ObjectiveTotals = 111,
    Approval = 120,
    ApprovalFact = 121,
    InventoryManager = 151
};
ENUM_NAMES(EventCode, AvatarManager, BotManager, BotBalance, RequestFreeSlot, SlotChanged, LobbyManager, GameManager,
           FactoryConstruct, FactoryDestruct, TransferOwnership, RequestOwnership, ChannelMessage, DamageManagement,
           Shooting, CheckObjective, ObjectiveTotals, Approval, ApprovalFact, InventoryManager)

// A group of event codes is switched on and off as one.
enum class EventGroupCode : uint8_t { Lobby = 1, InGame = 2 };
ENUM_NAMES(EventGroupCode, Lobby, InGame)

// Names the factory in a construct or destruct event.
enum class FactoryType : uint8_t { GameEntity = 10, Inventory = 15, SceneObject = 20, Contract = 25, Objective = 30 };
ENUM_NAMES(FactoryType, GameEntity, Inventory, SceneObject, Contract, Objective)

// Names the registry in an ownership event.
enum class RegistryType : uint8_t { Characters = 10, Inventories = 15, Contracts = 20 };
ENUM_NAMES(RegistryType, Characters, Inventories, Contracts)

}
