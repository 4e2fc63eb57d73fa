// What a log line is about. Each category has its own colour, filter and template in content/debug.
#pragma once

#include <cstdint>

#include "platform/base/enum_names.h"

namespace GameCore::Logging {

// The category picks a line's settings and is the key under which LogDebugger keeps its parsed
// template. Its name is also used as text, in the template's CATEGORY hole and in the throttle's
// kind, such as "Network lines".
enum class LogCtg : uint8_t {
    // The category of every call that names none.
    Debug,
    Core,
    User,
    Data,
    Network,
    Ui,
    Inventory,
    Action,
    Content,
    Gps,
    Utility,
    SessionManager,
    WorldObjectManager,
    Sound,
    InvalidData,
    Temp,
    SceneManagement,
    GamePlay,
    Time,
    Entities,
    NetworkDetail,
    Physics,
    Authorization,
    MatchModes,
    UiRoutes,
    Facebook,
    BackEnd,
    UiBindContext,
    GameSpace,
    Interactive,
    Analytics,
    Settings,
    Localization,
    Console,
    // A subject, not a severity: DebugLog::IsTrue writes error lines under it, while LogAssertion
    // writes assert lines under whatever category it is given.
    Assertion,
    EntityNetwork,
    Damage,
    Lobby,
    GameManager,
    UserStateManager,
    BotManager,
    Ai,
    Ad,
    EntityManager,
    Pools,
    AppUpdate,
    Assessment
};
// Repeats the enumerators above in the same order, so a new category goes into both lists.
ENUM_NAMES(LogCtg, Debug, Core, User, Data, Network, Ui, Inventory, Action, Content, Gps, Utility, SessionManager,
           WorldObjectManager, Sound, InvalidData, Temp, SceneManagement, GamePlay, Time, Entities, NetworkDetail,
           Physics, Authorization, MatchModes, UiRoutes, Facebook, BackEnd, UiBindContext, GameSpace, Interactive,
           Analytics, Settings, Localization, Console, Assertion, EntityNetwork, Damage, Lobby, GameManager,
           UserStateManager, BotManager, Ai, Ad, EntityManager, Pools, AppUpdate, Assessment)

}
