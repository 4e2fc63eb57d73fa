// The game's log, for a line about one entity. Where a context observer shows the entity, its node is the line's
// context.
#pragma once

#include "game/core/logging/debug_log.h"

namespace Ecs {
class Entity;
}

namespace GameCore::Logging::EcsaraLogger {

class DebugLogEntity {
public:
    // Information lines about entities are never written.
    static void Info(const auto& /*log*/, const Ecs::Entity&) {}
    static void Info(LogCtg, const auto& /*log*/, const Ecs::Entity&) {}

    static void Warning(const LogText& message, const Ecs::Entity& entity) { Warning(LogCtg::Debug, message, entity); }
    static void Warning(LogCtg category, const LogText& message, const Ecs::Entity& entity);
    static void Error(const LogText& message, const Ecs::Entity& entity) { Error(LogCtg::Debug, message, entity); }
    static void Error(LogCtg category, const LogText& message, const Ecs::Entity& entity);
    static void Assertion(const LogText& message, const Ecs::Entity& entity) {
        Assertion(LogCtg::Debug, message, entity);
    }
    static void Assertion(LogCtg category, const LogText& message, const Ecs::Entity& entity);

private:
    static LogContext EntityToDebugObject(const Ecs::Entity& entity);
};

}
