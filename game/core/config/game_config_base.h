// The base of every configuration asset. One asset of each type lies in content/configs.
#pragma once

#include "platform/assets/asset.h"

namespace GameCore::Configuration {

class GameConfigBase : public Engine::Asset {
protected:
    GameConfigBase() = default;
};

}
