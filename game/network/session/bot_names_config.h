// The text keys that bots take their names from.
#pragma once

#include <string>
#include <vector>

#include "game/core/config/game_config_base.h"

namespace GameCore::Network::Sessions {

class BotNamesConfig final : public Configuration::GameConfigBase {
public:
    STORED_FIELDS(_names)

    const std::vector<std::string>& Names() const { return _names; }

private:
    std::vector<std::string> _names;
};

}
