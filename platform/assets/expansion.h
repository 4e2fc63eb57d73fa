#pragma once

#include <string>

#include "platform/assets/data.h"

// Resolves `use`, `with`, `params`, `set`, `slot` and `without`, leaving the plain description of a tree or an asset.
namespace Engine {

Data ExpandFile(const std::string& path);
Data ExpandAsset(const Data& description);

}
