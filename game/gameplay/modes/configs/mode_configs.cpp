/*
 * Registers the configuration assets and data tables of the modes in one place, and turns a lobby
 * transition into text. Each registration stands inside the namespace that declares its class,
 * since the macro gets the unqualified name.
 */
#include "game/gameplay/modes/configs/mode_configs.h"

#include "game/gameplay/modes/configs/game_mode_info.h"
#include "platform/assets/registry.h"
#include "platform/base/format.h"
#include "platform/render/sprite.h"

namespace GameCore::SessionModes {
REGISTER_TYPE(GameModeData)
REGISTER_TYPE(GameStatisticsData)
}

namespace GameCore::SessionModes::Game {
REGISTER_TYPE(GameConfig)
REGISTER_TYPE(GameMapData)
REGISTER_TYPE(GameOverConfig)
}

namespace GameCore::SessionModes::Lobby {

// The base class is registered in its own right, besides the four subclasses below.
REGISTER_TYPE(LobbyConfig)

std::string LobbyStateTransition::ToString() const {
    // Labels and values alternate, so even placeholders are labels and odd ones values. Another
    // field would take {8} and {9}.
    return Engine::Format("{0}: {1}, {2}: {3}, {4}: {5}, {6}: {7}", "Source", Source, "Destination", Destination,
                          "Trigger", Trigger, "IsReentry", IsReentry());
}

}

namespace GameLayer::GameModes::Configs::DevelopersMode {
REGISTER_TYPE(SimpleGameConfig)
REGISTER_TYPE(SimpleLobbyConfig)
REGISTER_TYPE(SimpleGameOverConfig)
}

namespace GameLayer::GameModes::Configs::DeathMatch {
REGISTER_TYPE(DeathMatchConfig)
REGISTER_TYPE(DeathMatchLobbyConfig)
REGISTER_TYPE(DeathMatchGameOverConfig)
}

namespace GameLayer::GameModes::Configs::TeamDeathMatch {
REGISTER_TYPE(TeamDeathMatchConfig)
REGISTER_TYPE(TeamDeathMatchLobbyConfig)
REGISTER_TYPE(TdmGameOverConfig)
}

namespace GameLayer::GameModes::Configs::CapturePoint {
REGISTER_TYPE(CapturePointConfig)
REGISTER_TYPE(CapturePointLobbyConfig)
REGISTER_TYPE(CapturePointGameOverConfig)
}
