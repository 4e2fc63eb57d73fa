#pragma once

#include <string>
#include <string_view>

// Small named values of the current profile. Every change is on disk when the call returns; if it cannot be
// written, that is logged and the value holds for this run.
namespace Engine::Preferences {

bool Has(std::string_view key);
std::string GetString(std::string_view key, std::string_view fallback = {});
int GetInt(std::string_view key, int fallback = 0);
void SetString(std::string_view key, std::string_view value);
void SetInt(std::string_view key, int value);
void Delete(std::string_view key);

}
