/*
 * Writes warnings, errors and assertions about an entity through the plain debug log, looking up
 * the entity's node in the context observer for each line and passing it on as the line's context.
 */
#include "game/ecs/model/systems/debug_log_entity.h"

#include "platform/ecs/context_observer.h"
#include "platform/scene/node.h"

namespace GameCore::Logging::EcsaraLogger {

void DebugLogEntity::Warning(LogCtg category, const LogText& message, const Ecs::Entity& entity) {
    DebugLog::Warning(category, message, EntityToDebugObject(entity));
}

void DebugLogEntity::Error(LogCtg category, const LogText& message, const Ecs::Entity& entity) {
    DebugLog::Error(category, message, EntityToDebugObject(entity));
}

void DebugLogEntity::Assertion(LogCtg category, const LogText& message, const Ecs::Entity& entity) {
    DebugLog::Assertion(category, message, EntityToDebugObject(entity));
}

LogContext DebugLogEntity::EntityToDebugObject(const Ecs::Entity& entity) {
    return Ecs::ContextObserver::NodeOf(entity);
}

}
