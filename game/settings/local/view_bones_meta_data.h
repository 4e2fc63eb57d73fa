// The names of the character views' bones, by role.
#pragma once

#include <string>

#include "game/settings/data/resources_data_base.h"

namespace CharacterManagementContext::Data {

class ViewBonesMetaData final : public GameCore::ResourcesSystem::ResourcesDataBase<std::string, std::string> {};

}
