/*
 * Registers TriggerHandler, whose behaviour is all inline in the header.
 */
#include "game/gameplay/combat/interaction/triggers/trigger_volumes.h"

#include "platform/assets/registry.h"

namespace GameCore::InteractionSystem::EntitiesInteraction::Triggers {

REGISTER_TYPE(TriggerHandler)

}
